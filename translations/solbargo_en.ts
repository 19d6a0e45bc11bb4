<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="fr">
<context>
    <name>solbargo::AccountBaskets</name>
    <message>
        <location filename="../src/basket/AccountBaskets.cpp" line="+19"/>
        <source>Espace disque insuffisant : le panier n&apos;est pas enregistré. Libérez de la place sur le disque : il le sera dès que possible.</source>
        <translation>Not enough disk space: the basket is not saved. Free some space on the disk: it will be saved as soon as possible.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Le panier n&apos;est pas enregistré sur cet ordinateur : il le sera dès que possible.</source>
        <translation>The basket is not saved on this computer: it will be as soon as possible.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Espace disque insuffisant : les paniers n&apos;ont pas été changés. Libérez de la place sur le disque, puis réessayez.</source>
        <translation>Not enough disk space: the baskets were not changed. Free some space on the disk, then try again.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Les paniers n&apos;ont pas pu être changés sur cet ordinateur : réessayez.</source>
        <translation>The baskets could not be changed on this computer: try again.</translation>
    </message>
    <message>
        <location line="+89"/>
        <source>Nom du panier : de 1 à %1 caractères.</source>
        <translation>Basket name: 1 to %1 characters.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Un autre panier s&apos;appelle déjà « %1 » : choisissez un autre nom.</source>
        <translation>Another basket is already called “%1”: choose another name.</translation>
    </message>
</context>
<context>
    <name>solbargo::ArticleChanges</name>
    <message>
        <location filename="../src/basket/ArticleChanges.cpp" line="+27"/>
        <source>  P.U: %1 € → %2 €</source>
        <translation>  Unit price: %1 € → %2 €</translation>
    </message>
</context>
<context>
    <name>solbargo::ArticleDetailPage</name>
    <message>
        <location filename="../src/app/pages/ArticleDetailPage.cpp" line="+28"/>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>AJOUTER AU PANIER</source>
        <translation>ADD TO BASKET</translation>
    </message>
    <message>
        <location line="+24"/>
        <location line="+7"/>
        <source>Quantité</source>
        <translation>Quantity</translation>
    </message>
</context>
<context>
    <name>solbargo::ArticleListPage</name>
    <message>
        <location filename="../src/app/pages/ArticleListPage.cpp" line="+33"/>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Stock Articles</source>
        <translation>Stock Items</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Actualiser</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>   Saisir le texte à rechercher</source>
        <translation>   Type the text to search for</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Rechercher dans la liste</source>
        <translation>Search the list</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Articles</source>
        <translation>Articles</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Entrée : ouvrir l&apos;article ; P : sa photo ; F : sa fiche technique</source>
        <translation>Return: open the article; P: its photo; F: its technical sheet</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Photos non contractuelles</source>
        <translation>Photos for illustration only</translation>
    </message>
    <message>
        <location line="+67"/>
        <source>[ FT ]</source>
        <translation>[ DS ]</translation>
    </message>
</context>
<context>
    <name>solbargo::Basket</name>
    <message>
        <location filename="../src/basket/Basket.cpp" line="+38"/>
        <source> — commande au-delà du stock</source>
        <translation> — ordered beyond the stock</translation>
    </message>
</context>
<context>
    <name>solbargo::BasketCount</name>
    <message>
        <location filename="../src/basket/BasketCount.cpp" line="+10"/>
        <source>Panier vide</source>
        <translation>Basket empty</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>%n Item(s) dans le panier</source>
        <translation>
            <numerusform>%n item in the basket</numerusform>
            <numerusform>%n items in the basket</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>solbargo::BasketPage</name>
    <message>
        <location filename="../src/app/pages/BasketPage.cpp" line="+61"/>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Commande rapide</source>
        <translation>Quick order</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+4"/>
        <source>Réf. de commande</source>
        <translation>Order ref.</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>Votre.Numéro.de.Commande</source>
        <translation>Your.Order.Number</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Adresse Livraison</source>
        <translation>Delivery address</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Effacer l&apos;adresse de livraison</source>
        <translation>Clear the delivery address</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Adresse de livraison</source>
        <translation>Delivery address</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Lignes du panier</source>
        <translation>Basket lines</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entrée : changer la quantité ; Suppr : supprimer la ligne</source>
        <translation>Return: change the quantity; Delete: remove the line</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Vider le panier</source>
        <translation>Empty the basket</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>COMMANDER</source>
        <translation>ORDER</translation>
    </message>
    <message>
        <location line="+74"/>
        <source>Changer de panier</source>
        <translation>Change basket</translation>
    </message>
    <message>
        <location line="+25"/>
        <source>Nouveau panier…</source>
        <translation>New basket…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Renommer ce panier…</source>
        <translation>Rename this basket…</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Supprimer ce panier…</source>
        <translation>Delete this basket…</translation>
    </message>
    <message>
        <location line="+17"/>
        <source>Au-delà du stock</source>
        <translation>Beyond the stock</translation>
    </message>
</context>
<context>
    <name>solbargo::BasketsFlow</name>
    <message>
        <location filename="../src/app/BasketsFlow.cpp" line="+24"/>
        <source>Nom du nouveau panier (un chantier, un atelier…) :</source>
        <translation>Name of the new basket (a job site, a workshop…):</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Nouveau nom de ce panier :</source>
        <translation>New name of this basket:</translation>
    </message>
    <message numerus="yes">
        <location line="+34"/>
        <source>Supprimer le panier « %1 » et ses %n ligne(s) ?</source>
        <translation>
            <numerusform>Delete the basket “%1” and its %n line?</numerusform>
            <numerusform>Delete the basket “%1” and its %n lines?</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <location line="+22"/>
        <source> (%n ligne(s))</source>
        <translation>
            <numerusform> (%n line)</numerusform>
            <numerusform> (%n lines)</numerusform>
        </translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Commander à nouveau dans quel panier ?</source>
        <translation>Order again into which basket?</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>La commande de ce panier est en cours de vérification ou d&apos;envoi : changez de panier une fois qu&apos;elle est terminée.</source>
        <translation>This basket&apos;s order is being checked or sent: change baskets once it is over.</translation>
    </message>
</context>
<context>
    <name>solbargo::BoughtBeforeFlow</name>
    <message>
        <location filename="../src/app/BoughtBeforeFlow.cpp" line="+38"/>
        <source>L&apos;article %1 n&apos;est plus au catalogue.</source>
        <translation>The item %1 is no longer in the catalogue.</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Le catalogue n&apos;a pas pu être lu : réessayez quand le serveur répondra.</source>
        <translation>The catalogue could not be read: try again when the server answers.</translation>
    </message>
</context>
<context>
    <name>solbargo::BoughtBeforePage</name>
    <message>
        <location filename="../src/app/pages/BoughtBeforePage.cpp" line="+24"/>
        <source>Déjà commandés</source>
        <translation>Ordered before</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Articles déjà commandés</source>
        <translation>Articles ordered before</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Rechercher dans la liste</source>
        <translation>Search the list</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Aucun article commandé depuis cet ordinateur</source>
        <translation>No item ordered from this computer</translation>
    </message>
    <message>
        <location line="+36"/>
        <source> · le </source>
        <translation> · on </translation>
    </message>
</context>
<context>
    <name>solbargo::BrowserPlugin</name>
    <message>
        <location filename="../src/app/browser/BrowserPlugin.cpp" line="+37"/>
        <source>Bon de commande</source>
        <translation>Purchase order</translation>
    </message>
</context>
<context>
    <name>solbargo::Catalogue</name>
    <message>
        <location filename="../src/catalogue/Catalogue.cpp" line="+103"/>
        <source>Lecture Stock Articles erreur</source>
        <translation>Error reading the stock items</translation>
    </message>
</context>
<context>
    <name>solbargo::CategoriesPage</name>
    <message>
        <location filename="../src/app/pages/CategoriesPage.cpp" line="+85"/>
        <source>Panier</source>
        <translation>Basket</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Se déconnecter</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Déjà commandés</source>
        <translation>Ordered before</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Mes commandes</source>
        <translation>My orders</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Commande rapide</source>
        <translation>Quick order</translation>
    </message>
    <message>
        <location line="+16"/>
        <location line="+1"/>
        <source>Rechercher un article</source>
        <translation>Search for an item</translation>
    </message>
    <message numerus="yes">
        <location line="+82"/>
        <source>%n commande(s) en attente</source>
        <translation>
            <numerusform>%n order waiting</numerusform>
            <numerusform>%n orders waiting</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>solbargo::Category</name>
    <message>
        <location filename="../src/catalogue/Category.cpp" line="+26"/>
        <source>Câble réseau</source>
        <translation>Network cable</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Fibre optique</source>
        <translation>Fibre optics</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Electricité</source>
        <translation>Electrical</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Audiovisuel</source>
        <translation>Audiovisual</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Connectivité</source>
        <translation>Connectivity</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Multimédia</source>
        <translation>Multimedia</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Réseau</source>
        <translation>Network</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Vidéosurveillance</source>
        <translation>Video surveillance</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Autres</source>
        <translation>Others</translation>
    </message>
</context>
<context>
    <name>solbargo::Checkout</name>
    <message>
        <location filename="../src/basket/Checkout.cpp" line="+45"/>
        <source>Echec de l&apos;envoie du mail</source>
        <translation>The mail could not be sent</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>La commande a peut-être été envoyée. Vérifiez auprès de votre commercial avant de la renvoyer.</source>
        <translation>The order may have been sent. Check with your sales contact before sending it again.</translation>
    </message>
    <message>
        <location line="+79"/>
        <source>Verifier votre adresse EMail</source>
        <translation>Check your e-mail address</translation>
    </message>
    <message>
        <location line="+47"/>
        <source>Le panier a été mis à jour avec le catalogue d&apos;aujourd&apos;hui.</source>
        <translation>The basket was updated with today&apos;s catalogue.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Prix changés :
</source>
        <translation>Prices changed:
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Désignations changées :
</source>
        <translation>Descriptions changed:
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Articles qui n&apos;existent plus, retirés du panier :
</source>
        <translation>Items that no longer exist, removed from the basket:
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Prix non vérifiés (catalogue injoignable), réessayez plus tard :
</source>
        <translation>Prices not checked (catalogue out of reach), try again later:
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Relisez le bon de commande avant de l&apos;envoyer.</source>
        <translation>Read the purchase order again before sending it.</translation>
    </message>
</context>
<context>
    <name>solbargo::DeliveryAddresses</name>
    <message>
        <location filename="../src/basket/DeliveryAddresses.cpp" line="+30"/>
        <source>Lecture F_Livraison erreur</source>
        <translation>Error reading the delivery addresses</translation>
    </message>
</context>
<context>
    <name>solbargo::DeploymentSettings</name>
    <message>
        <location filename="../src/common/DeploymentSettings.cpp" line="+18"/>
        <source>%1, ligne %2 : %3</source>
        <translation>%1, line %2: %3</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>nombre entre %1 et %2 attendu, « %3 » lu</source>
        <translation>a number from %1 to %2 expected, “%3” read</translation>
    </message>
    <message>
        <location line="+16"/>
        <source>Protocol vaut http ou https, « %1 » lu</source>
        <translation>Protocol is http or https, “%1” read</translation>
    </message>
    <message>
        <location line="+42"/>
        <source>« clé=valeur » attendu</source>
        <translation>“key=value” expected</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>réglage inconnu « %1 »</source>
        <translation>unknown setting “%1”</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Lecture de %1 impossible : %2</source>
        <translation>%1 cannot be read: %2</translation>
    </message>
</context>
<context>
    <name>solbargo::DocumentViews</name>
    <message>
        <location filename="../src/app/widgets/DocumentViews.cpp" line="+52"/>
        <source>L&apos;aperçu de la commande ne peut pas s&apos;afficher : un fichier de Solbargo manque ou est abîmé. La commande peut tout de même être envoyée ; réinstallez Solbargo pour revoir l&apos;aperçu.</source>
        <translation>The order preview cannot be shown: a file of Solbargo is missing or damaged. The order can still be sent; reinstall Solbargo to see the preview again.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>
Fichier cherché : </source>
        <translation>
File looked for: </translation>
    </message>
    <message>
        <location line="+1"/>
        <source> dans </source>
        <translation> in </translation>
    </message>
</context>
<context>
    <name>solbargo::Failure</name>
    <message>
        <location filename="../src/server/wire/Failure.cpp" line="+16"/>
        <source>Le serveur ne répond pas. Vérifiez votre connexion puis réessayez.</source>
        <translation>The server does not answer. Check your connection, then try again.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Le serveur est introuvable. Vérifiez votre connexion puis réessayez.</source>
        <translation>The server cannot be found. Check your connection, then try again.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Le serveur met trop de temps à répondre. Réessayez dans un instant.</source>
        <translation>The server takes too long to answer. Try again in a moment.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>La liaison avec le serveur a été coupée. Réessayez.</source>
        <translation>The link with the server was cut. Try again.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>La réponse du serveur est trop volumineuse. Si cela se reproduit, prévenez votre commercial.</source>
        <translation>The server&apos;s answer is too large. If this happens again, tell your sales contact.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>La connexion sécurisée au serveur a échoué. Prévenez votre commercial.</source>
        <translation>The secure connection to the server failed. Tell your sales contact.</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>La communication avec le serveur a échoué. Réessayez.</source>
        <translation>Talking with the server failed. Try again.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Le serveur a envoyé une réponse illisible. Réessayez ; si cela se reproduit, prévenez votre commercial.</source>
        <translation>The server sent an unreadable answer. Try again; if this happens again, tell your sales contact.</translation>
    </message>
    <message>
        <location line="+22"/>
        <source>Erreur inconnue</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>solbargo::HistoryPage</name>
    <message>
        <location filename="../src/app/pages/HistoryPage.cpp" line="+23"/>
        <source>N° </source>
        <translation>No. </translation>
    </message>
    <message>
        <location line="+1"/>
        <source>dd/MM/yyyy &apos;à&apos; HH:mm</source>
        <translation>dd/MM/yyyy &apos;at&apos; HH:mm</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Panier « %1 »</source>
        <translation>Basket “%1”</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Réf. </source>
        <translation>Ref. </translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Mes commandes</source>
        <translation>My orders</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Commandes</source>
        <translation>Orders</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Aucune commande envoyée depuis cet ordinateur</source>
        <translation>No order sent from this computer</translation>
    </message>
</context>
<context>
    <name>solbargo::ItemListView</name>
    <message>
        <location filename="../src/app/list/ItemListView.cpp" line="+57"/>
        <source>Aucun article</source>
        <translation>No item</translation>
    </message>
</context>
<context>
    <name>solbargo::LocalDatabase</name>
    <message>
        <location filename="../src/storage/LocalDatabase.cpp" line="+128"/>
        <source>Les données enregistrées sur cet ordinateur étaient illisibles : elles ont été mises de côté et le panier repart vide.</source>
        <translation>The data saved on this computer were unreadable: they were set aside and the basket starts empty.</translation>
    </message>
</context>
<context>
    <name>solbargo::LocalStores</name>
    <message>
        <location filename="../src/app/LocalStores.cpp" line="+25"/>
        <source>Le panier ne pourra pas être gardé sur cet ordinateur pendant cette session. Redémarrez Solbargo ; si cela se reproduit, prévenez votre commercial.</source>
        <translation>The basket cannot be kept on this computer during this session. Restart Solbargo; if this happens again, tell your sales contact.</translation>
    </message>
</context>
<context>
    <name>solbargo::LoginPage</name>
    <message>
        <location filename="../src/app/pages/LoginPage.cpp" line="+53"/>
        <source>Qui sommes nous ?</source>
        <translation>About us</translation>
    </message>
    <message>
        <location line="+7"/>
        <location line="+1"/>
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Afficher le login</source>
        <translation>Show the login</translation>
    </message>
    <message>
        <location line="+3"/>
        <location line="+2"/>
        <source>Mot de passe</source>
        <translation>Password</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Afficher le mot de passe</source>
        <translation>Show the password</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Se Connecter</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Je souhaite devenir client</source>
        <translation>I would like to become a customer</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Continuer sans compte</source>
        <translation>Continue without an account</translation>
    </message>
</context>
<context>
    <name>solbargo::MainWindow</name>
    <message>
        <location filename="../src/app/MainWindow.cpp" line="+141"/>
        <source>Commande remise au panier</source>
        <translation>Order put back into the basket</translation>
    </message>
    <message numerus="yes">
        <location line="+4"/>
        <source>%n article(s) ajouté(s) au panier</source>
        <translation>
            <numerusform>%n item added to the basket</numerusform>
            <numerusform>%n items added to the basket</numerusform>
        </translation>
    </message>
    <message>
        <location line="+131"/>
        <source>Les identifiants sont éronnés</source>
        <translation>The login or password is wrong</translation>
    </message>
    <message>
        <location line="+55"/>
        <source>Ajouté au panier</source>
        <translation>Added to the basket</translation>
    </message>
</context>
<context>
    <name>solbargo::MessageBoxDialogs</name>
    <message>
        <location filename="../src/app/dialogs/MessageBoxDialogs.cpp" line="+32"/>
        <source>Erreur</source>
        <translation>Error</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Confirmation</source>
        <translation>Confirmation</translation>
    </message>
    <message>
        <location line="+123"/>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>solbargo::NoteLabel</name>
    <message>
        <location filename="../src/app/widgets/NoteLabel.cpp" line="+10"/>
        <source>Message</source>
        <translation>Message</translation>
    </message>
</context>
<context>
    <name>solbargo::OrderExport</name>
    <message>
        <location filename="../src/basket/OrderExport.cpp" line="+45"/>
        <source>La commande n&apos;a pas pu être enregistrée dans « %1 ». Choisissez un autre dossier ou un autre nom, ou libérez de la place sur le disque, puis exportez-la à nouveau.</source>
        <translation>The order could not be saved in “%1”. Choose another folder or another name, or free some space on the disk, then export it again.</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>
Fichier : </source>
        <translation>
File: </translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Le PDF de la commande n&apos;a pas pu être préparé. Réessayez, ou exportez la commande en CSV.</source>
        <translation>The order&apos;s PDF could not be made. Try again, or export the order as CSV.</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Le navigateur de l&apos;aperçu n&apos;a rendu aucun document PDF.</source>
        <translation>The preview&apos;s browser gave no PDF document.</translation>
    </message>
</context>
<context>
    <name>solbargo::OrderFlow</name>
    <message>
        <location filename="../src/app/OrderFlow.cpp" line="+38"/>
        <source>Supprimer ITEM sélectionné ?</source>
        <translation>Delete the selected item?</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Supprimer le panier ?</source>
        <translation>Delete the basket?</translation>
    </message>
    <message>
        <location line="+30"/>
        <source>Cette commande a peut-être déjà été envoyée. L&apos;envoyer quand même ?</source>
        <translation>This order may have been sent already. Send it anyway?</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Mail envoyé avec succès</source>
        <translation>Mail sent successfully</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Aucune adresse de livraison choisie. Livrer à l&apos;adresse du client ?</source>
        <translation>No delivery address chosen. Deliver to the customer&apos;s address?</translation>
    </message>
    <message>
        <location line="+52"/>
        <source>Exporter la commande</source>
        <translation>Export the order</translation>
    </message>
    <message>
        <location line="+19"/>
        <source>Commande enregistrée dans « %1 ».</source>
        <translation>Order saved in “%1”.</translation>
    </message>
</context>
<context>
    <name>solbargo::OrderPreviewPage</name>
    <message>
        <location filename="../src/app/pages/OrderPreviewPage.cpp" line="+31"/>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
    <message>
        <location line="+4"/>
        <location line="+4"/>
        <source>Votre adresse Email</source>
        <translation>Your email address</translation>
    </message>
    <message>
        <location line="-1"/>
        <source>prenom.nom@exemple.fr</source>
        <translation>first.last@example.com</translation>
    </message>
    <message>
        <location line="+6"/>
        <source>Connectez-vous pour envoyer une commande</source>
        <translation>Sign in to send an order</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Commander à nouveau</source>
        <translation>Order again</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Exporter</source>
        <translation>Export</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Remettre au panier</source>
        <translation>Back to basket</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Envoyer</source>
        <translation>Send</translation>
    </message>
    <message>
        <location line="+48"/>
        <location line="+23"/>
        <source>Commande n° </source>
        <translation>Order no. </translation>
    </message>
    <message>
        <location line="-21"/>
        <source> · prix du </source>
        <translation> · prices of </translation>
    </message>
    <message>
        <location line="+0"/>
        <location line="+11"/>
        <source>dd/MM/yyyy &apos;à&apos; HH:mm</source>
        <translation>dd/MM/yyyy &apos;at&apos; HH:mm</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>En attente depuis</source>
        <translation>Waiting since</translation>
    </message>
    <message>
        <location line="+0"/>
        <source> le </source>
        <translation> on </translation>
    </message>
</context>
<context>
    <name>solbargo::PastOrder</name>
    <message>
        <location filename="../src/basket/OrderHistory.cpp" line="+52"/>
        <source>envoyée</source>
        <translation>sent</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>peut-être envoyée</source>
        <translation>maybe sent</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>en attente d&apos;envoi</source>
        <translation>waiting to be sent</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>en cours d&apos;envoi</source>
        <translation>being sent</translation>
    </message>
</context>
<context>
    <name>solbargo::QuantityRule</name>
    <message>
        <location filename="../src/common/QuantityRule.h" line="+15"/>
        <source>Quantité : un nombre entier de 1 à %1</source>
        <translation>Quantity: a whole number from 1 to %1</translation>
    </message>
</context>
<context>
    <name>solbargo::QuickOrderFlow</name>
    <message>
        <location filename="../src/app/QuickOrderFlow.cpp" line="+74"/>
        <source>Aucune ligne à vérifier : tapez ou collez une référence et une quantité par ligne, ou ouvrez un fichier.</source>
        <translation>No line to check: type or paste a reference and a quantity on each line, or open a file.</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>Ouvrir une liste de références</source>
        <translation>Open a list of references</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Listes (*.csv *.xlsx *.txt);;Tous les fichiers (*)</source>
        <translation>Lists (*.csv *.xlsx *.txt);;All files (*)</translation>
    </message>
</context>
<context>
    <name>solbargo::QuickOrderLine</name>
    <message>
        <location filename="../src/basket/QuickOrderLines.cpp" line="+129"/>
        <source>Référence manquante</source>
        <translation>Reference missing</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Une référence puis une quantité par ligne</source>
        <translation>A reference then a quantity on each line</translation>
    </message>
</context>
<context>
    <name>solbargo::QuickOrderPage</name>
    <message>
        <location filename="../src/app/pages/QuickOrderPage.cpp" line="+34"/>
        <source>Ligne %1 · </source>
        <translation>Line %1 · </translation>
    </message>
    <message>
        <location line="+6"/>
        <source> · ajouté au panier</source>
        <translation> · added to the basket</translation>
    </message>
    <message>
        <location line="+6"/>
        <source> · au-delà du stock</source>
        <translation> · beyond the stock</translation>
    </message>
    <message>
        <location line="+5"/>
        <source> × %1 : ajouté à la ligne %2</source>
        <translation> × %1: added to line %2</translation>
    </message>
    <message>
        <location line="+15"/>
        <source>Commande rapide</source>
        <translation>Quick order</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Une référence et une quantité par ligne, tapées ou copiées d&apos;un tableur (tabulation, « ; », « , » ou espaces).</source>
        <translation>A reference and a quantity on each line, typed or copied from a spreadsheet (tab, “;”, “,” or spaces).</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Lignes à commander</source>
        <translation>Lines to order</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Ctrl+Tab passe au bouton suivant</source>
        <translation>Ctrl+Tab moves to the next button</translation>
    </message>
    <message>
        <location line="+4"/>
        <source>Ouvrir un fichier…</source>
        <translation>Open a file…</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Vérifier</source>
        <translation>Check</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Lignes vérifiées</source>
        <translation>Checked lines</translation>
    </message>
    <message>
        <location line="+8"/>
        <source>Ajouter au panier</source>
        <translation>Add to basket</translation>
    </message>
    <message>
        <location line="+56"/>
        <source>Vérification des lignes auprès du catalogue…</source>
        <translation>Checking the lines against the catalogue…</translation>
    </message>
    <message>
        <location line="+9"/>
        <source>%1 article(s) à ajouter · %2 ligne(s) à corriger</source>
        <translation>%1 item(s) to add · %2 line(s) to correct</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> · hors connexion, catalogue du </source>
        <translation> · offline, catalogue of </translation>
    </message>
    <message>
        <location line="+0"/>
        <source>dd/MM/yyyy &apos;à&apos; HH:mm</source>
        <translation>dd/MM/yyyy &apos;at&apos; HH:mm</translation>
    </message>
    <message>
        <location line="+2"/>
        <source> · une catégorie n&apos;a pas pu être lue : réessayez plus tard</source>
        <translation> · a category could not be read: try again later</translation>
    </message>
    <message>
        <location line="+11"/>
        <source>Toutes les lignes sont dans le panier.</source>
        <translation>Every line is in the basket.</translation>
    </message>
    <message numerus="yes">
        <location line="+1"/>
        <source>Articles ajoutés au panier. Corrigez les %n ligne(s) restée(s), puis vérifiez à nouveau.</source>
        <translation>
            <numerusform>Items added to the basket. Correct the %n line left, then check again.</numerusform>
            <numerusform>Items added to the basket. Correct the %n lines left, then check again.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>solbargo::QuickOrderReport</name>
    <message>
        <location filename="../src/basket/QuickOrderReport.cpp" line="+47"/>
        <source>Référence inconnue du catalogue</source>
        <translation>Reference not in the catalogue</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Avec la ligne %1, plus de %2 : corrigez l&apos;une des deux quantités</source>
        <translation>With line %1, more than %2: correct one of the two quantities</translation>
    </message>
</context>
<context>
    <name>solbargo::QuickOrderRows</name>
    <message>
        <location filename="../src/basket/QuickOrderRows.cpp" line="+68"/>
        <source>La liste a plus de %1 lignes : partagez-la en plusieurs commandes rapides.</source>
        <translation>The list has more than %1 lines: split it into several quick orders.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>Le fichier est trop gros pour une commande rapide (%1 Mo au plus) : gardez-en les références et les quantités.</source>
        <translation>The file is too big for a quick order (%1 MB at most): keep only its references and quantities.</translation>
    </message>
    <message>
        <location line="+46"/>
        <source>Ce fichier ne se lit pas comme un tableau : enregistrez la liste au format CSV ou XLSX.</source>
        <translation>This file does not read as a table: save the list as CSV or XLSX.</translation>
    </message>
    <message>
        <location line="+60"/>
        <source>Le fichier s&apos;arrête dans une cellule entre guillemets ouverte ligne %1 : fermez les guillemets ou enregistrez à nouveau la liste.</source>
        <translation>The file ends inside a quoted cell opened on line %1: close the quotes or save the list again.</translation>
    </message>
</context>
<context>
    <name>solbargo::QuickOrderWorkbook</name>
    <message>
        <location filename="../src/basket/QuickOrderWorkbook.cpp" line="+29"/>
        <source>Ce classeur ne se lit pas : enregistrez-le à nouveau au format XLSX ou CSV, puis ouvrez-le ici.</source>
        <translation>This workbook cannot be read: save it again as XLSX or CSV, then open it here.</translation>
    </message>
    <message>
        <location line="+27"/>
        <source>%1 : plus de %2 octets une fois décompressé</source>
        <translation>%1: more than %2 bytes once uncompressed</translation>
    </message>
    <message>
        <location line="+196"/>
        <source> : absent de l&apos;archive</source>
        <translation>: not in the archive</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Le fichier ne s&apos;ouvre pas : vérifiez qu&apos;il existe et que vous pouvez le lire.</source>
        <translation>The file does not open: check that it exists and that you may read it.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Les classeurs .xls (Excel 97-2003) ne se lisent pas ici : enregistrez-le au format XLSX ou CSV.</source>
        <translation>.xls workbooks (Excel 97-2003) cannot be read here: save it as XLSX or CSV.</translation>
    </message>
</context>
<context>
    <name>solbargo::RecordNavigator</name>
    <message>
        <location filename="../src/app/widgets/RecordNavigator.cpp" line="+16"/>
        <source>Premier</source>
        <translation>First</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Précédent</source>
        <translation>Previous</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Suivant</source>
        <translation>Next</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Dernier</source>
        <translation>Last</translation>
    </message>
</context>
<context>
    <name>solbargo::RememberedLogin</name>
    <message>
        <location filename="../src/signin/RememberedLogin.cpp" line="+20"/>
        <source>Impossible d&apos;écrire le fichier %1 : %2</source>
        <translation>The file %1 cannot be written: %2</translation>
    </message>
</context>
<context>
    <name>solbargo::Reordering</name>
    <message>
        <location filename="../src/basket/Reordering.cpp" line="+67"/>
        <source>Prix changés depuis cette commande :
</source>
        <translation>Prices changed since this order:
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Articles qui n&apos;existent plus, retirés du panier :
</source>
        <translation>Items that no longer exist, removed from the basket:
</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Prix non vérifiés (catalogue injoignable), réessayez plus tard :
</source>
        <translation>Prices not checked (catalogue out of reach), try again later:
</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Les articles de cette commande sont dans le panier, aux mêmes prix.</source>
        <translation>The items of this order are in the basket, at the same prices.</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Les articles de cette commande sont dans le panier.</source>
        <translation>The items of this order are in the basket.</translation>
    </message>
</context>
<context>
    <name>solbargo::ReplyDecoding</name>
    <message>
        <location filename="../src/server/wire/ReplyDecoding.cpp" line="+283"/>
        <source>Réponse du serveur refusée : ses données occuperaient plus de %1 Mo de mémoire.</source>
        <translation>Server reply refused: its data would take more than %1 MB of memory.</translation>
    </message>
    <message>
        <location line="+41"/>
        <source>Le serveur a signalé une erreur : %1</source>
        <translation>The server reported an error: %1</translation>
    </message>
</context>
<context>
    <name>solbargo::RevealButton</name>
    <message>
        <location filename="../src/app/widgets/RevealButton.cpp" line="+20"/>
        <source>Espace maintenu : affiche le texte tant que la touche est enfoncée. Entrée : affiche le texte, ou le masque à nouveau.</source>
        <translation>Hold Space: shows the text while the key is down. Return: shows the text, or masks it again.</translation>
    </message>
</context>
<context>
    <name>solbargo::SavedArticleLists</name>
    <message>
        <location filename="../src/catalogue/SavedArticleLists.cpp" line="+118"/>
        <source>Hors connexion — prix et stocks du %1</source>
        <translation>Offline — prices and stock of %1</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>dd/MM/yyyy &apos;à&apos; HH:mm</source>
        <translation>dd/MM/yyyy &apos;at&apos; HH:mm</translation>
    </message>
</context>
<context>
    <name>solbargo::SearchResultsPage</name>
    <message>
        <location filename="../src/app/pages/SearchResultsPage.cpp" line="+63"/>
        <source>Retour</source>
        <translation>Back</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <location line="+6"/>
        <location line="+1"/>
        <source>Rechercher un article</source>
        <translation>Search for an item</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>Articles trouvés</source>
        <translation>Articles found</translation>
    </message>
    <message>
        <location line="+1"/>
        <source>Entrée : ouvrir l&apos;article</source>
        <translation>Return: open the article</translation>
    </message>
    <message>
        <location line="+118"/>
        <source>« %1 »</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <location line="+117"/>
        <source>Tapez les mots à chercher</source>
        <translation>Type the words to search for</translation>
    </message>
    <message>
        <location line="+3"/>
        <source>Recherche… %1 catégories sur %2 · %3 trouvé(s)</source>
        <translation>Searching… %1 categories of %2 · %3 found</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>Aucun article ne contient ces mots</source>
        <translation>No item holds these words</translation>
    </message>
    <message>
        <location line="+2"/>
        <source>1 article trouvé</source>
        <translation>1 item found</translation>
    </message>
    <message>
        <location line="+0"/>
        <source>%1 articles trouvés</source>
        <translation>%1 items found</translation>
    </message>
    <message numerus="yes">
        <location line="+2"/>
        <source> · %n catégorie(s) non lue(s), réessayez plus tard</source>
        <translation>
            <numerusform> · %n category not read, try again later</numerusform>
            <numerusform> · %n categories not read, try again later</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>solbargo::ShownTexts</name>
    <message>
        <location filename="../src/app/ShownTexts.cpp" line="+43"/>
        <source>P.U: %1 €</source>
        <translation>Unit price: %1 €</translation>
    </message>
    <message>
        <location line="-26"/>
        <source>HT: %1 €</source>
        <translation>Excl. VAT: %1 €</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Total HT: %1 €</source>
        <translation>Total excl. VAT: %1 €</translation>
    </message>
    <message>
        <location line="+5"/>
        <source>Qté: %1</source>
        <translation>Qty: %1</translation>
    </message>
</context>
<context>
    <name>solbargo::ShowroomDirections</name>
    <message>
        <location filename="../src/directions/ShowroomDirections.cpp" line="+38"/>
        <source>Service de géolocalisation en erreur</source>
        <translation>The location service failed</translation>
    </message>
</context>
<context>
    <name>solbargo::SignIn</name>
    <message>
        <location filename="../src/signin/SignIn.cpp" line="+99"/>
        <source>Votre session a pris fin et n&apos;a pas pu être reprise : connectez-vous à nouveau.</source>
        <translation>Your session ended and could not be resumed: sign in again.</translation>
    </message>
    <message>
        <location line="+33"/>
        <source>Lecture infos clients erreur</source>
        <translation>Error reading the customer details</translation>
    </message>
</context>
<context>
    <name>solbargo::StockText</name>
    <message>
        <location filename="../src/catalogue/StockText.cpp" line="+9"/>
        <source>Stock: </source>
        <translation>Stock: </translation>
    </message>
</context>
<context>
    <name>solbargo::WaitingFlow</name>
    <message>
        <location filename="../src/app/WaitingFlow.cpp" line="+22"/>
        <source>Commande en attente d&apos;envoi : elle partira dès que le serveur répondra.</source>
        <translation>Order waiting to be sent: it will go as soon as the server answers.</translation>
    </message>
    <message>
        <location line="+7"/>
        <source>La commande n° %1, qui attendait le serveur, est partie : mail envoyé avec succès.</source>
        <translation>Order no. %1, which was waiting for the server, has gone: mail sent successfully.</translation>
    </message>
    <message>
        <location line="+28"/>
        <source>Annuler la commande en attente n° %1 ? Elle ne partira pas.</source>
        <translation>Cancel the waiting order no. %1? It will not be sent.</translation>
    </message>
    <message>
        <location line="+12"/>
        <source>Cette commande n&apos;attend plus : elle est en cours d&apos;envoi ou déjà partie. Voyez son état dans « Mes commandes ».</source>
        <translation>This order is no longer waiting: it is being sent or has gone. See its state in “My orders”.</translation>
    </message>
</context>
<context>
    <name>solbargo::WaitingOrders</name>
    <message>
        <location filename="../src/basket/WaitingOrders.cpp" line="+29"/>
        <source>La commande en attente n° %1 a peut-être été envoyée. Vérifiez auprès de votre commercial avant de la renvoyer.</source>
        <translation>The waiting order no. %1 may have been sent. Check with your sales contact before sending it again.</translation>
    </message>
    <message>
        <location line="+10"/>
        <source>La commande en attente n° %1 n&apos;a pas pu partir : le serveur l&apos;a refusée. Ouvrez-la dans « Mes commandes » pour la remettre au panier ou l&apos;annuler.</source>
        <translation>The waiting order no. %1 could not go: the server refused it. Open it in “My orders” to put it back into the basket or cancel it.</translation>
    </message>
    <message>
        <location line="+32"/>
        <source>L&apos;envoi de la commande n° %1 a été interrompu : elle a peut-être été envoyée. Vérifiez auprès de votre commercial avant de la renvoyer.</source>
        <translation>Sending order no. %1 was interrupted: it may have been sent. Check with your sales contact before sending it again.</translation>
    </message>
</context>
</TS>
