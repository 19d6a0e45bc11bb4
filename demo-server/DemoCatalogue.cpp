/*
 * Builds the content of the demo database: static tables of product lines, customers and addresses
 * are expanded into rows and written through SqlStatement. Data runs from families() through
 * seededArticles(), which gives every variant a reference, prices, stock and a running index; that
 * index then decides photos, stock levels and customer agreements, so the result is the same on
 * each run. createSchema() has to come before the other database functions, and prepareSchema()
 * before dataVersion(). Money, coefficients and quantities are stored as integers in
 * ten-thousandths, so 1.35 becomes 13500.
 */
#include "DemoCatalogue.h"

#include "PasswordHash.h"
#include "PhotoPainter.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace solbargo::demo {
namespace {

// A product line: one article per variant, the variant put in place of "%1".
struct Line {
    // The pattern and its variants also fix the article's reference and index by their position. A
    // variant inserted in the middle renumbers the later references of its family and shifts the
    // index of every later article, and with it their stock, photos and customer prices.
    const char *pattern;
    // Must hold at least one entry, or the line yields no article at all. A line with a single
    // variant leaves its step unused.
    std::vector<const char *> variants;
    // In euros, as are the other prices here; amount() turns them into the stored unit.
    double buy; // purchase price of the first variant; 0 for services
    // Variant v costs buy + step * v, with v counted from 0. The step may be negative as long as
    // the last price stays above zero: 19 with a step of -8 gives 19 and 11 for two variants.
    double step; // added per variant
    // Left at 0, the list price becomes 1.65 times the purchase price of the variant. The choice
    // is made on this first price alone, so sellStep has no effect without it.
    double sell = 0; // list price of the first variant when it is not derived from the purchase price
    double sellStep = 0;
};

// A catalogue family with its product lines. The order of the families and of their lines is the
// seeding order.
struct Family {
    // Becomes the primary key of F_Famille, so it must differ between families and from
    // kGeneratedFamily, which seedDemoData() inserts separately.
    int clNo;
    const char *name;
    PhotoKind kind;
    // Must be unique among the families: numbering restarts in each one, and only the prefix keeps
    // two first articles from sharing the same AR_Ref primary key.
    const char *refPrefix;
    std::vector<Line> lines;
};

// The source of every article that seededArticles() returns. The table is built on the first call
// and lives until the program ends, so references into it stay valid.
const std::vector<Family> &families()
{
    // The three-digit, four-digit and other family numbers are plain keys, but 1003 is also tested
    // in seededArticles(), where it switches off photos and sheets; a change of that number has to
    // be made in both places.
    static const std::vector<Family> all = {
        {989,
         "Câble réseau",
         PhotoKind::Cable,
         "CAB",
         {
             {"Cordon RJ45 Cat6 U/UTP gris %1", {"0,5 m", "1 m", "2 m", "3 m", "5 m", "10 m"}, 0.90, 0.45},
             {"Cordon RJ45 Cat6 U/UTP bleu %1", {"0,5 m", "1 m", "2 m", "3 m", "5 m", "10 m"}, 0.95, 0.45},
             {"Cordon RJ45 Cat6A S/FTP LSOH %1", {"0,5 m", "1 m", "2 m", "3 m", "5 m", "7 m", "10 m"}, 2.10, 0.80},
             {"Cordon RJ45 Cat5e F/UTP %1", {"1 m", "2 m", "3 m", "5 m"}, 0.70, 0.30},
             {"Câble Cat6 U/UTP AWG23 LSOH %1", {"couronne 100 m", "carton 305 m", "touret 500 m"}, 38, 40},
             {"Câble Cat6A F/FTP AWG23 LSOH %1", {"carton 305 m", "touret 500 m", "touret 1000 m"}, 120, 90},
             {"Câble Cat7 S/FTP 1000 MHz LSOH %1", {"touret 500 m", "touret 1000 m"}, 210, 190},
             {"Cordon RJ45 Cat6 slim %1", {"0,3 m", "0,5 m", "1 m", "1,5 m", "2 m"}, 1.10, 0.30},
             {"Câble téléphonique SYT1 %1", {"1 paire 100 m", "2 paires 100 m", "4 paires 100 m"}, 18, 6},
             {"Cordon RJ45 croisé Cat6 %1", {"1 m", "2 m", "3 m", "5 m"}, 1.20, 0.50},
             {"Câble Cat6 U/UTP extérieur PE noir %1", {"100 m", "305 m"}, 45, 70},
         }},
        {990,
         "Fibre optique",
         PhotoKind::Fibre,
         "FIB",
         {
             {"Jarretière optique OM3 LC/LC duplex %1", {"1 m", "2 m", "3 m", "5 m", "10 m"}, 4.50, 1.20},
             {"Jarretière optique OM4 LC/LC duplex %1", {"1 m", "2 m", "3 m", "5 m", "10 m"}, 5.40, 1.30},
             {"Jarretière optique OS2 LC/UPC-SC/APC simplex %1", {"1 m", "2 m", "3 m", "5 m"}, 3.90, 1.00},
             {"Pigtail optique OS2 %1 2 m", {"LC/UPC", "SC/APC", "SC/UPC", "FC/UPC"}, 1.60, 0.20},
             {"Câble optique %1 OM4 LSZH intérieur (le mètre)", {"4 FO", "8 FO", "12 FO", "24 FO"}, 0.55, 0.35},
             {"Câble optique %1 OS2 armé extérieur (le mètre)", {"6 FO", "12 FO", "24 FO", "48 FO"}, 0.80, 0.60},
             {"Tiroir optique 19\" 1U coulissant %1", {"12 LC duplex", "24 LC duplex", "24 SC simplex"}, 38, 9},
             {"Cassette d'épissurage %1", {"12 FO", "24 FO"}, 6, 3},
             {"Module SFP+ 10G %1", {"SR 300 m", "LR 10 km", "ER 40 km"}, 19, 35},
             {"Coupleur optique %1", {"LC duplex", "SC simplex", "SC/APC simplex", "MPO"}, 1.10, 0.60},
             {"Boîtier d'épissurage mural %1", {"8 FO", "16 FO", "32 FO"}, 22, 12},
             {"Kit de nettoyage fibre optique %1", {"stylo LC/SC", "cassette", "lingettes x90"}, 14, 4},
         }},
        {992,
         "Electricité",
         PhotoKind::Electrical,
         "ELE",
         {
             {"Bloc multiprise 19\" 1U %1",
              {"8 prises 2P+T", "8 prises 2P+T parafoudre", "6 prises C13", "12 prises C13"},
              18,
              7},
             {"Disjoncteur modulaire %1",
              {"10 A courbe C", "16 A courbe C", "20 A courbe C", "32 A courbe C"},
              4.20,
              0.90},
             {"Interrupteur différentiel 40 A 30 mA %1", {"type AC", "type A", "type F"}, 28, 12},
             {"Onduleur %1", {"650 VA line-interactive", "1500 VA rackable 2U", "3000 VA on-line rackable"}, 65, 240},
             {"Câble H07RN-F %1 (le mètre)", {"3G1,5", "3G2,5", "5G2,5", "5G6"}, 0.90, 0.80},
             {"Câble R2V %1 (couronne 100 m)", {"3G1,5", "3G2,5", "5G1,5"}, 55, 25},
             {"Gaine ICTA %1 (couronne 100 m)", {"Ø16", "Ø20", "Ø25", "Ø32"}, 11, 3.50},
             {"Prise de courant 2P+T %1",
              {"blanche encastrable", "anthracite encastrable", "étanche IP55 saillie"},
              2.60,
              1.40},
             {"Rallonge électrique 3G1,5 %1", {"3 m", "5 m", "10 m", "25 m sur enrouleur"}, 5, 3.50},
             {"Tableau électrique pré-équipé %1",
              {"1 rangée 13 modules", "2 rangées 26 modules", "3 rangées 39 modules"},
              32,
              21},
             {"Ampoule LED %1", {"E27 9 W", "E27 14 W", "GU10 5 W", "E14 5 W"}, 1.80, 0.70},
             {"Réglette LED étanche IP65 %1", {"60 cm 18 W", "120 cm 36 W", "150 cm 48 W"}, 11, 5},
             {"Boîte de dérivation étanche %1", {"80x80 mm", "100x100 mm", "150x110 mm"}, 1.40, 0.80},
         }},
        {994,
         "Audiovisuel",
         PhotoKind::Audiovisual,
         "AUD",
         {
             {"Câble HDMI 2.0 haute vitesse %1", {"1 m", "1,5 m", "2 m", "3 m", "5 m", "10 m"}, 2.40, 0.90},
             {"Câble HDMI 2.1 8K %1", {"1 m", "2 m", "3 m"}, 6.50, 2},
             {"Câble DisplayPort 1.4 %1", {"1 m", "2 m", "3 m"}, 5, 1.50},
             {"Vidéoprojecteur %1", {"Full HD 3500 lumens", "WUXGA 4500 lumens", "4K laser 5000 lumens"}, 420, 650},
             {"Écran de projection motorisé 16:9 %1", {"200 cm", "240 cm", "300 cm"}, 180, 90},
             {"Support mural TV %1",
              {"fixe 32-55\"", "inclinable 40-75\"", "orientable 32-65\"", "plafond 37-70\""},
              14,
              9},
             {"Extendeur HDMI sur RJ45 %1", {"60 m", "100 m HDBaseT", "150 m HDBaseT"}, 39, 60},
             {"Splitter HDMI %1", {"1x2 4K", "1x4 4K", "1x8 4K"}, 18, 15},
             {"Commutateur HDMI %1", {"3x1 4K", "5x1 4K avec télécommande"}, 16, 14},
             {"Écran professionnel 4K %1", {"43\"", "50\"", "55\"", "65\"", "75\""}, 390, 140},
             {"Barre de son %1", {"2.0 40 W", "2.1 120 W caisson sans fil"}, 65, 90},
             {"Câble audio jack 3,5 mm %1", {"1 m", "2 m", "3 m", "5 m"}, 1.30, 0.50},
             {"Convertisseur %1", {"HDMI vers VGA", "USB-C vers HDMI 4K", "DisplayPort vers HDMI"}, 7, 3},
         }},
        {995,
         "Connectivité",
         PhotoKind::Connectivity,
         "CON",
         {
             {"Connecteur RJ45 Cat6 à sertir %1",
              {"non blindé (sachet de 100)", "blindé (sachet de 50)", "traversant (sachet de 100)"},
              9,
              8},
             {"Noyau keystone RJ45 %1", {"Cat6 UTP", "Cat6 FTP", "Cat6A STP sans outil"}, 2, 1.30},
             {"Panneau de brassage 19\" 1U %1",
              {"24 ports Cat6 UTP", "24 ports Cat6A STP", "48 ports Cat6 UTP 2U", "24 ports vide keystone"},
              28,
              17},
             {"Plastron 45x45 %1", {"1 RJ45", "2 RJ45", "2 RJ45 inclinés"}, 1.80, 0.70},
             {"Adaptateur %1", {"USB-C vers RJ45 Gigabit", "USB-A vers RJ45 Gigabit", "USB-C vers RJ45 2,5 GbE"}, 9, 4},
             {"Coupleur RJ45 %1", {"Cat6 UTP", "Cat6A STP", "Cat6 traversée de cloison"}, 1.70, 1.10},
             {"Boîtier de connexion apparent %1", {"1 RJ45 Cat6", "2 RJ45 Cat6", "4 RJ45 Cat6"}, 3.50, 1.50},
             {"Prise murale RJ45 Cat6 %1", {"blanche", "anthracite", "alu"}, 4.50, 1.30},
             {"Câble USB %1",
              {"A/B 1,8 m", "A/B 3 m", "A/micro-B 1 m", "C/C 1 m 100 W", "C/C 2 m 100 W", "A/C 1 m"},
              1.50,
              0.90},
             {"Guide-câble horizontal 19\" %1", {"1U 5 anneaux", "2U 5 anneaux", "1U brosse"}, 7, 3},
             {"Bornier de distribution %1", {"8 paires LSA", "10 paires LSA", "réglette 2/10"}, 3, 1.20},
             {"Prise téléphonique T %1", {"encastrable", "saillie", "gigogne"}, 2.20, 0.80},
             {"Boîte de sol %1", {"4 postes", "6 postes", "8 postes"}, 45, 14},
             {"Kit de connectique RJ45 %1", {"mallette 50 pièces", "pochette 20 pièces"}, 19, -8},
         }},
        {996,
         "Multimédia",
         PhotoKind::Multimedia,
         "MUL",
         {
             {"Clé USB 3.2 %1", {"32 Go", "64 Go", "128 Go", "256 Go"}, 4.50, 4},
             {"Carte microSDXC UHS-I %1", {"64 Go", "128 Go", "256 Go"}, 7, 8},
             {"Disque SSD externe USB-C %1", {"500 Go", "1 To", "2 To"}, 45, 35},
             {"Casque USB avec micro %1", {"mono", "stéréo", "stéréo réduction de bruit"}, 18, 14},
             {"Webcam %1", {"HD 720p", "Full HD 1080p", "4K avec micro stéréo"}, 19, 32},
             {"Enceinte Bluetooth %1", {"portable 10 W", "étanche 20 W", "de salle 60 W"}, 17, 28},
             {"Hub USB %1", {"3.0 4 ports", "3.0 7 ports alimenté", "USB-C 6-en-1"}, 9, 9},
             {"Souris %1", {"filaire USB", "sans fil", "ergonomique verticale"}, 4, 6},
             {"Clavier %1", {"filaire AZERTY", "sans fil AZERTY", "et souris sans fil AZERTY"}, 9, 7},
             {"Chargeur USB-C %1", {"20 W", "45 W GaN", "65 W GaN 3 ports", "100 W GaN 4 ports"}, 8, 8},
             {"Batterie externe %1", {"10000 mAh", "20000 mAh PD 45 W"}, 12, 14},
             {"Micro de conférence %1", {"USB omnidirectionnel", "Bluetooth de table"}, 35, 30},
             {"Station d'accueil USB-C %1", {"4K double écran", "11-en-1 100 W"}, 48, 40},
             {"Tapis de souris %1", {"standard", "repose-poignet gel", "XXL bureau"}, 1.50, 3},
             {"Lecteur de cartes %1", {"USB 3.0 SD/microSD", "USB-C multiformat"}, 6, 4},
             {"Support ordinateur portable %1", {"aluminium réglable", "pliable"}, 14, -7},
         }},
        {997,
         "Réseau",
         PhotoKind::Network,
         "RES",
         {
             {"Switch Gigabit non manageable %1", {"5 ports", "8 ports", "16 ports 19\"", "24 ports 19\""}, 12, 22},
             {"Switch Gigabit manageable %1", {"8 ports PoE+", "24 ports PoE+ 4 SFP", "48 ports PoE+ 4 SFP+"}, 95, 230},
             {"Point d'accès Wi-Fi 6 %1", {"plafonnier AX1800", "plafonnier AX3000", "extérieur AX3000"}, 75, 55},
             {"Routeur %1", {"4G LTE Wi-Fi", "5G double SIM", "VPN Gigabit 5 ports"}, 89, 110},
             {"Module SFP 1000Base-%1", {"SX multimode", "LX monomode 10 km", "T RJ45"}, 9, 6},
             {"Baie de brassage 19\" %1", {"12U 600x600 murale", "22U 600x800", "42U 800x1000"}, 180, 220},
             {"Coffret mural 19\" %1", {"6U 600x450", "9U 600x450", "12U 600x450"}, 75, 20},
             {"Étagère 19\" %1", {"fixe 1U 350 mm", "coulissante 1U 550 mm", "fixe 2U 600 mm"}, 14, 9},
             {"Injecteur PoE %1", {"802.3af 15 W", "802.3at 30 W", "802.3bt 60 W"}, 11, 9},
             {"Carte réseau PCIe %1", {"Gigabit 1 port", "2,5 GbE 1 port", "10 GbE SFP+ 2 ports"}, 12, 30},
             {"Pare-feu matériel %1", {"5 ports Gigabit", "10 ports avec Wi-Fi"}, 290, 250},
             {"Bandeau de ventilation 19\" %1", {"2 ventilateurs", "4 ventilateurs thermostat"}, 45, 35},
             {"Répéteur Wi-Fi %1", {"AC1200", "AX1800 mesh"}, 19, 25},
             {"Serveur NAS %1", {"2 baies", "4 baies rackable"}, 240, 310},
             {"Adaptateur CPL %1", {"1000 Mbit/s (kit de 2)", "2000 Mbit/s Wi-Fi (kit de 2)"}, 45, 40},
             {"Convertisseur de média %1", {"RJ45/SFP Gigabit", "RJ45/SC monomode 20 km", "RJ45/LC multimode"}, 25, 10},
             {"Kit de rackage 19\" %1", {"vis et écrous M6 (sachet de 50)"}, 5, 0},
         }},
        {2144,
         "Vidéosurveillance",
         PhotoKind::Surveillance,
         "VID",
         {
             {"Caméra IP dôme PoE %1", {"2 MP", "4 MP", "8 MP 4K", "4 MP varifocale"}, 45, 35},
             {"Caméra IP bullet PoE IR 30 m %1", {"2 MP", "4 MP", "8 MP 4K"}, 48, 38},
             {"Caméra IP motorisée PTZ %1", {"2 MP zoom x25", "4 MP zoom x32"}, 340, 190},
             {"Enregistreur NVR %1", {"4 voies PoE", "8 voies PoE", "16 voies PoE", "32 voies"}, 95, 90},
             {"Disque dur vidéosurveillance %1", {"2 To", "4 To", "8 To"}, 55, 45},
             {"Kit vidéosurveillance IP %1", {"4 caméras + NVR", "8 caméras + NVR"}, 420, 360},
             {"Caméra Wi-Fi intérieure %1", {"2 MP", "4 MP motorisée"}, 25, 20},
             {"Support de caméra %1", {"mural", "d'angle", "sur mât", "plafond"}, 9, 4},
             {"Boîtier de raccordement étanche %1", {"pour dôme", "pour bullet"}, 8, 2},
             {"Projecteur infrarouge %1", {"850 nm 30 m", "850 nm 60 m"}, 35, 25},
             {"Panneau « Site sous vidéosurveillance » %1", {"A5", "A4", "A3"}, 3, 2},
             {"Moniteur de surveillance %1", {"22\" HDMI", "27\" 4K", "32\" 24/7"}, 120, 90},
             {"Interphone vidéo IP %1", {"1 bouton", "2 boutons", "kit avec écran 7\""}, 110, 60},
             {"Switch PoE vidéosurveillance %1",
              {"4 ports + 2 uplink", "8 ports + 2 uplink", "16 ports + 2 SFP"},
              45,
              55},
             {"Câble coaxial RG59 + alimentation %1", {"100 m", "200 m"}, 35, 30},
             {"Balun vidéo passif %1", {"HD (la paire)", "4K (la paire)"}, 6, 3},
             {"Licence logiciel de supervision %1", {"1 caméra", "16 caméras"}, 0, 0, 39, 420},
         }},
        {1001,
         "Outillage",
         PhotoKind::Other,
         "OUT",
         {
             {"Pince à sertir %1", {"RJ45/RJ11/RJ12", "RJ45 traversant", "modulaire à cliquet"}, 16, 12},
             {"Testeur de câble %1",
              {"RJ45/RJ11", "réseau avec injecteur de tonalité", "certificateur Cat6A"},
              14,
              140},
             {"Outil d'insertion %1", {"LSA", "110 à impact", "keystone"}, 5, 5},
             {"Dénudeur %1", {"câble réseau", "coaxial", "automatique 0,2-6 mm²"}, 6, 5},
             {"Soudeuse fibre optique %1", {"alignement par cœur"}, 1850, 0},
             {"Étiqueteuse portable %1", {"standard", "avec clavier AZERTY"}, 35, 30},
             {"Tournevis isolés 1000 V %1", {"jeu de 6", "jeu de 10"}, 19, 10},
             {"Aiguille tire-fil %1", {"nylon 15 m", "fibre de verre 30 m"}, 11, 14},
             {"Multimètre numérique %1", {"CAT III", "CAT IV avec pince"}, 25, 45},
         }},
        {1002,
         "Consommables",
         PhotoKind::Other,
         "CSO",
         {
             {"Colliers de serrage %1",
              {"200 mm noirs (sachet de 100)", "300 mm noirs (sachet de 100)", "velcro 20 cm (sachet de 10)"},
              2.50,
              1.50},
             {"Rouleau velcro double face %1", {"5 m", "25 m"}, 4, 9},
             {"Gaine thermorétractable %1", {"assortiment 100 pièces", "Ø6 mm 10 m"}, 5, 2},
             {"Ruban adhésif isolant %1", {"noir (lot de 10)", "couleurs (lot de 10)"}, 4, 0.50},
             {"Étiquettes pour étiqueteuse %1", {"12 mm noir/blanc", "24 mm noir/jaune"}, 9, 6},
             {"Bombe d'air sec %1", {"400 ml"}, 5, 0},
             {"Goulotte PVC %1", {"40x16 mm 2 m", "60x40 mm 2 m", "80x60 mm 2 m"}, 3, 3},
             {"Chemin de câbles fil %1", {"100x54 3 m", "200x54 3 m"}, 12, 7},
         }},
        {1003,
         "Services",
         PhotoKind::Other,
         "SRV",
         {
             {"Forfait %1",
              {"mise en service switch", "installation caméra", "certification lien cuivre",
               "raccordement fibre (par épissure)"},
              0,
              0,
              85,
              0},
             {"Frais de port %1", {"colis standard", "palette"}, 0, 0, 12, 73},
         }},
    };
    // Returned by reference to the one shared table, which is const and so cannot be altered by a
    // caller.
    return all;
}

// Customer accounts (the README lists their logins and passwords) with their prices: a
// default coefficient on the purchase price, and per-article agreements chosen by the
// article's position in the catalogue.
struct Customer {
    // ctNum is the key that kAddresses and the agreed prices refer to. The login must be unique
    // regardless of ASCII letter case, because the CT_Login column is declared UNIQUE COLLATE
    // NOCASE.
    const char *ctNum, *login, *password;
    // Empty strings are stored as empty text, not as NULL. salesContact may hold several addresses
    // separated by semicolons.
    const char *name, *address, *complement, *postcode, *town, *country, *salesContact;
    // Stored in ten-thousandths, 1.35 as 13500. With 0, seedDemoData() gives the account no agreed
    // coefficients and adds some negative agreed prices instead.
    double coefficient;
    // agreedEvery is used as a divisor and must not be 0, and agreedAt must lie between 0 and
    // agreedEvery - 1 or no article ever matches. With 8 and 5, the articles at index 5, 13, 21
    // and so on get an agreed price.
    int agreedEvery, agreedAt; // every n-th article (at this remainder) has an agreed sale price
    double agreedRatio; // of the list price
};

// The accounts that seedDemoData() writes, built once on the first call. The guest account is not
// among them; setGuestAccount() creates it.
const std::vector<Customer> &customers()
{
    static const std::vector<Customer> all = {
        {"CLT001", "rbs-achats", "Fibre2024", "Réseaux Bretagne Services", "12 rue de la Cale", "ZA du Vern", "29200",
         "Brest", "France", "commercial.ouest@solbargo.example;direction@solbargo.example", 1.35, 6, 0, 0.85},
        {"CLT002", "dupont", "Volt-42", "Atelier Électrique Dupont", "3 impasse des Tilleuls", "", "69007", "Lyon",
         "France", "", 0, 10, 1, 0.90},
        {"CLT003", "riviera", "Soleil06", "Groupe Hôtelier Riviera", "45 promenade des Anglais", "Bâtiment C, 2e étage",
         "06000", "Nice", "France", "ventes.sud@solbargo.example", 1.25, 8, 5, 0.80},
    };
    return all;
}

// A delivery address of a customer. ctNum has to name an account from customers(), since the
// F_LivraisonClient row refers to F_Comptet.
struct Address {
    const char *ctNum, *name, *street, *complement, *postcode, *town, *country;
    int expedition;
};

// The order matters: LI_No is not supplied at insertion, so SQLite numbers the rows itself, 1 to 4
// on an empty table. CLT002 has no entry, which gives an account without any delivery address.
const Address kAddresses[] = {
    {"CLT001", "Dépôt de Brest", "12 rue de la Cale", "ZA du Vern", "29200", "Brest", "France", 1},
    {"CLT003", "Hôtel Riviera Palace", "45 promenade des Anglais", "Réception des marchandises", "06000", "Nice",
     "France", 1},
    {"CLT003", "Résidence Les Mimosas", "8 avenue des Mimosas", "", "06400", "Cannes", "France", 1},
    {"CLT003", "Entrepôt logistique", "ZI Les Bréguières", "Quai n°4", "06600", "Antibes", "France", 2},
};

// Whole ten-thousandths, rounded to the cent.
std::int64_t amount(double euros)
{
    // Rounding to whole cents first and scaling afterwards makes the last two digits always 00.
    // For example 2.2275 euros is 222.75 cents, rounded to 223, and gives 22300. Halves are
    // rounded away from zero.
    return std::llround(euros * 100) * 100;
}

// Designation with "%1" replaced by the variant.
std::string designation(const char *pattern, const char *variant)
{
    // Copied into a string because the pattern is a shared literal that must stay unchanged for
    // the next variant.
    std::string text = pattern;
    const auto at = text.find("%1");
    // Only the first "%1" is replaced, wherever it stands in the text. A pattern without one comes
    // back unchanged, so all its variants would then have the same designation.
    if (at != std::string::npos)
        text.replace(at, 2, variant);
    return text;
}

// Builds an article reference from the family prefix and a number padded to four digits: "CAB" and
// 10 give "CAB0010".
std::string reference(const char *prefix, int number)
{
    // Room for 15 characters and the terminator. snprintf cuts off what does not fit, so a much
    // longer prefix could make different numbers yield the same reference.
    char text[16];
    std::snprintf(text, sizeof text, "%s%04d", prefix, number);
    return text;
}

// Writes one article and its stock row through two statements that the caller prepared once and
// reuses for every article. Prices and quantity must already be in ten-thousandths. An empty photo
// or sheet name is stored as NULL.
void insertArticle(SqlStatement &article, SqlStatement &stock, const std::string &ref, const std::string &name,
                   int family, std::int64_t buy, std::int64_t sell, const std::string &photo, const std::string &sheet,
                   std::int64_t quantity)
{
    // A statement that has been stepped must be reset before SQLite accepts new bindings, so each
    // use starts with a reset rather than ending with one.
    article.reset();
    article.bind(1, ref).bind(2, name).bind(3, std::int64_t{family}).bind(4, buy).bind(5, sell);
    // Parameters 6 and 7 are bound on both branches. Skipping the bind for an empty name could
    // leave the previous article's file name in place, as SQLite keeps bound values across a
    // reset.
    photo.empty() ? article.bindNull(6) : article.bind(6, photo);
    sheet.empty() ? article.bindNull(7) : article.bind(7, sheet);
    article.step();
    // The stock row refers to the article by AR_Ref, so it comes second; with foreign keys
    // enforced, the reverse order would be refused.
    stock.reset();
    stock.bind(1, ref).bind(2, quantity);
    stock.step();
}

} // namespace

// Expands families() into one entry per variant. Nothing here is random or read from the database,
// so the list can be used to recompute what was seeded without a query. It does not contain the
// extra article with a slash in its reference that seedDemoData() adds.
const std::vector<SeededArticle> &seededArticles()
{
    // The lambda is called in place, so the list is filled once, on the first call, and is const
    // from then on.
    static const std::vector<SeededArticle> all = [] {
        std::vector<SeededArticle> articles;
        // Runs on across all families, unlike number, which restarts in each. The rules below and
        // the customer agreements work with remainders of this index.
        int index = 0;
        for (const Family &f : families()) {
            int number = 0;
            for (const Line &line : f.lines)
                for (std::size_t v = 0; v < line.variants.size(); ++v, ++index) {
                    SeededArticle a;
                    // number is raised before use and multiplied by 10, so the references of a
                    // family run 0010, 0020, 0030, without a break between its lines.
                    a.ref = reference(f.refPrefix, ++number * 10);
                    a.designation = designation(line.pattern, line.variants[v]);
                    a.family = f.clNo;
                    // For the second variant of the first line: 0.90 + 0.45 * 1 = 1.35 euros,
                    // stored as 13500.
                    a.buy = amount(line.buy + line.step * double(v));
                    // The derived price starts from the unrounded purchase price and is rounded
                    // once: 1.35 * 1.65 = 2.2275 gives 22300. A line with its own list price
                    // ignores the purchase price: 39 with a step of 420 gives 39 and 459 euros.
                    a.sell = line.sell != 0 ? amount(line.sell + line.sellStep * double(v))
                                            : amount((line.buy + line.step * double(v)) * 1.65);
                    // One article in nine has no photo (index 4, 13, 22 and so on), nor does any
                    // service. Combined with the sheet rule below this yields all four cases:
                    // index 0 has both, 1 a photo only, 4 a sheet only, 13 neither.
                    a.hasPhoto = index % 9 != 4 && f.clNo != 1003;
                    a.hasSheet = index % 4 == 0 && f.clNo != 1003;
                    // Found by searching the finished designation, so the wording in the pattern
                    // decides; both literals must be spelled with the same accented character. It
                    // adds half a unit to the stock below, except where index % 11 == 7 forces the
                    // stock to zero. Index 0 gets 11 units, stored as 110000.
                    a.byMetre = a.designation.find("(le mètre)") != std::string::npos;
                    // Cables sold by the metre have fractional stock.
                    a.quantity =
                        index % 11 == 7 ? 0 : (std::int64_t(index * 37 + 11) % 180) * 10'000 + (a.byMetre ? 5'000 : 0);
                    // Kind and index are kept because seedDemoData() hands both to
                    // paintProductPhoto().
                    a.kind = f.kind;
                    a.index = index;
                    articles.push_back(std::move(a));
                }
        }
        return articles;
    }();
    return all;
}

// Creates the tables with plain CREATE TABLE statements, which fail if a table already exists, so
// this is for an empty database only. The list indexes and the version table come from
// prepareSchema().
void createSchema(SqlConnection &db)
{
    // Two constraints shape the seeding. AC_PrixVen is NOT NULL, so an agreement on a coefficient
    // still needs a price and stores 0, while AC_Coef may be NULL. The key (AR_Ref, CT_Num) allows
    // one agreement per article and customer.
    db.execute(R"sql(
        CREATE TABLE F_Famille (
            CL_No INTEGER PRIMARY KEY,
            FA_Intitule TEXT NOT NULL);
        CREATE TABLE F_Article (
            AR_Ref TEXT PRIMARY KEY,
            AR_Design TEXT NOT NULL,
            CL_No1 INTEGER NOT NULL REFERENCES F_Famille(CL_No),
            AR_PrixAch INTEGER NOT NULL,   -- ten-thousandths of a euro
            AR_PrixVen INTEGER NOT NULL,
            AR_Photo TEXT,
            ME_Fichier TEXT);
        CREATE TABLE F_ArtStock (
            AR_Ref TEXT PRIMARY KEY REFERENCES F_Article(AR_Ref),
            AS_QteSto INTEGER NOT NULL     -- ten-thousandths of a unit
        ) WITHOUT ROWID;
        CREATE TABLE F_Photo (
            AR_Ref TEXT PRIMARY KEY REFERENCES F_Article(AR_Ref),
            PH_Image BLOB NOT NULL);
        CREATE TABLE F_Comptet (
            CT_Num TEXT PRIMARY KEY,
            CT_Intitule TEXT NOT NULL,
            CT_Adresse TEXT, CT_Complement TEXT, CT_CodePostal TEXT, CT_Ville TEXT, CT_Pays TEXT,
            CT_EmailCial TEXT,
            CT_Coef INTEGER NOT NULL,      -- ten-thousandths
            CT_Login TEXT NOT NULL UNIQUE COLLATE NOCASE,
            CT_PasswordHash TEXT NOT NULL);
        CREATE TABLE F_ArtClient (
            AR_Ref TEXT NOT NULL REFERENCES F_Article(AR_Ref),
            CT_Num TEXT NOT NULL REFERENCES F_Comptet(CT_Num),
            AC_PrixVen INTEGER NOT NULL,
            AC_Coef INTEGER,
            PRIMARY KEY (AR_Ref, CT_Num)
        ) WITHOUT ROWID;
        CREATE TABLE F_LivraisonClient (
            LI_No INTEGER PRIMARY KEY,
            CT_Num TEXT NOT NULL REFERENCES F_Comptet(CT_Num),
            LI_Intitule TEXT, LI_Adresse TEXT, LI_Complement TEXT, LI_CodePostal TEXT, LI_Ville TEXT, LI_Pays TEXT,
            LI_Expedit INTEGER NOT NULL);
        CREATE INDEX F_LivraisonClient_Client ON F_LivraisonClient(CT_Num);
    )sql");
}

// Needs the tables of createSchema(), but can be run again on the same database: every statement
// tolerates what is already there, and the version row is inserted only when the table is empty,
// so a restart does not set the counter back. Since existing indexes and triggers are kept, a
// changed definition under the same name would not reach a database that already has the old one.
void prepareSchema(SqlConnection &db)
{
    // The article list is read in one pass over an index that holds all its columns, in
    // the list's order, whether a family is taken or left out.
    db.execute(R"sql(
        CREATE INDEX IF NOT EXISTS F_Article_FamilyList
            ON F_Article(CL_No1, AR_Design, AR_Ref, AR_PrixAch, AR_PrixVen, AR_Photo, ME_Fichier);
        CREATE INDEX IF NOT EXISTS F_Article_List
            ON F_Article(AR_Design, AR_Ref, CL_No1, AR_PrixAch, AR_PrixVen, AR_Photo, ME_Fichier);
        DROP INDEX IF EXISTS F_Article_Famille;
        CREATE TABLE IF NOT EXISTS DemoDataVersion (Version INTEGER NOT NULL);
        INSERT INTO DemoDataVersion SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM DemoDataVersion);
    )sql");
    // A table added to createSchema() must be listed here too, or writes to it leave the version
    // unchanged. DemoDataVersion itself is left out, as its own update is what the triggers
    // perform.
    for (const char *table :
         {"F_Famille", "F_Article", "F_ArtStock", "F_Photo", "F_Comptet", "F_ArtClient", "F_LivraisonClient"})
        for (const char *change : {"INSERT", "UPDATE", "DELETE"}) {
            // SQLite triggers fire per row, so a statement that changes 50 rows raises the version
            // by 50. Only the fact that the number differs carries meaning, not by how much. Table
            // and operation both go into the name to keep the 21 triggers apart.
            const std::string sql = std::string("CREATE TRIGGER IF NOT EXISTS ") + table + "_" + change
                                    + "_Version AFTER " + change + " ON " + table
                                    + " BEGIN UPDATE DemoDataVersion SET Version = Version + 1; END";
            db.execute(sql.c_str());
        }
}

// Reads the counter kept by the triggers. prepareSchema() must have run, or the table does not
// exist.
std::int64_t dataVersion(SqlConnection &db)
{
    SqlStatement q(db, "SELECT Version FROM DemoDataVersion");
    // An empty table reads as 0, the same value as a counter that has not been raised yet.
    return q.step() ? q.integer(0) : 0;
}

// Fills the tables in the order of their references: families, articles with stock and photos,
// customers with their agreements, then addresses. The fixed primary keys mean that a second run
// on the same database would collide with the first.
void seedDemoData(SqlConnection &db)
{
    // One transaction around the whole seeding spares SQLite a separate commit for each of the
    // many inserts, and nothing becomes permanent before the commit near the end.
    SqlTransaction transaction(db);
    SqlStatement family(db, "INSERT INTO F_Famille (CL_No, FA_Intitule) VALUES (?1, ?2)");
    SqlStatement article(
        db, "INSERT INTO F_Article (AR_Ref, AR_Design, CL_No1, AR_PrixAch, AR_PrixVen, AR_Photo, ME_Fichier)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    SqlStatement stock(db, "INSERT INTO F_ArtStock (AR_Ref, AS_QteSto) VALUES (?1, ?2)");
    SqlStatement photo(db, "INSERT INTO F_Photo (AR_Ref, PH_Image) VALUES (?1, ?2)");
    SqlStatement agreed(db, "INSERT INTO F_ArtClient (AR_Ref, CT_Num, AC_PrixVen, AC_Coef) VALUES (?1, ?2, ?3, ?4)");

    for (const Family &f : families()) {
        family.reset();
        family.bind(1, std::int64_t{f.clNo}).bind(2, f.name);
        family.step();
    }
    // The file names are formed from the reference, such as CAB0010.png, and an empty string
    // stands for no file, which insertArticle() turns into NULL.
    for (const SeededArticle &a : seededArticles()) {
        insertArticle(article, stock, a.ref, a.designation, a.family, a.buy, a.sell,
                      a.hasPhoto ? a.ref + ".png" : std::string(), a.hasSheet ? a.ref + ".pdf" : std::string(),
                      a.quantity);
        // The same flag governs the name in F_Article and the image in F_Photo, so that an article
        // naming a photo also has one.
        if (a.hasPhoto) {
            photo.reset();
            photo.bind(1, a.ref).bindBlob(2, paintProductPhoto(a.kind, a.index));
            photo.step();
        }
    }
    // A reference with a slash, which must travel inside one path segment.
    insertArticle(article, stock, "JAR-LC/SC-OM3-2", "Jarretière optique OM3 LC/SC duplex 2 m", 990, amount(5.10),
                  amount(8.40), "JAR-LC/SC-OM3-2.png", std::string(), 40 * 10'000);
    // insertArticle() writes no image, so this article's photo is added here by hand to match the
    // name it was given. Being absent from seededArticles(), the article gets no agreed price from
    // the loop below.
    photo.reset();
    photo.bind(1, "JAR-LC/SC-OM3-2").bindBlob(2, paintProductPhoto(PhotoKind::Fibre, 999));
    photo.step();

    SqlStatement customer(
        db, "INSERT INTO F_Comptet (CT_Num, CT_Intitule, CT_Adresse, CT_Complement, CT_CodePostal, CT_Ville,"
            " CT_Pays, CT_EmailCial, CT_Coef, CT_Login, CT_PasswordHash)"
            " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    // Each account is inserted before its agreements, which refer to it through CT_Num.
    for (const Customer &c : customers()) {
        customer.reset();
        customer.bind(1, c.ctNum).bind(2, c.name).bind(3, c.address).bind(4, c.complement).bind(5, c.postcode);
        customer.bind(6, c.town)
            .bind(7, c.country)
            .bind(8, c.salesContact)
            .bind(9, std::int64_t(std::llround(c.coefficient * 10'000)));
        customer.bind(10, c.login).bind(11, PasswordHash::make(c.password));
        customer.step();
        // Every customer is checked against every seeded article, and the first matching rule
        // wins. For CLT001, index 24 fits both 24 % 6 == 0 and 24 % 7 == 3, and gets the agreed
        // price, not the coefficient.
        for (const SeededArticle &a : seededArticles()) {
            const int n = a.index;
            agreed.reset();
            agreed.bind(1, a.ref).bind(2, c.ctNum);
            if (n % c.agreedEvery == c.agreedAt) {
                // Dividing by 100 before rounding and multiplying afterwards keeps whole cents.
                // CLT001 at index 6 has a list price of 15700; times 0.85 that is 13345, or 133.45
                // cents, which gives 13300.
                agreed.bind(3, std::int64_t(std::llround(double(a.sell) * c.agreedRatio / 100)) * 100).bindNull(4);
            } else if (c.coefficient > 0 && n % 7 == 3) {
                // An agreed coefficient on this article instead of the account's.
                agreed.bind(3, std::int64_t{0}).bind(4, std::int64_t(std::llround((c.coefficient - 0.15) * 10'000)));
            } else if (c.coefficient == 0 && n % 25 == 2) {
                // A negative agreed price counts as none.
                agreed.bind(3, -amount(1)).bindNull(4);
            } else {
                // Most articles have no agreement, and so no row. The values bound so far are not
                // written, and the next pass resets the statement and binds them anew.
                continue;
            }
            agreed.step();
        }
    }
    SqlStatement address(db,
                         "INSERT INTO F_LivraisonClient (CT_Num, LI_Intitule, LI_Adresse, LI_Complement, LI_CodePostal,"
                         " LI_Ville, LI_Pays, LI_Expedit) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    for (const Address &a : kAddresses) {
        address.reset();
        address.bind(1, a.ctNum).bind(2, a.name).bind(3, a.street).bind(4, a.complement).bind(5, a.postcode);
        address.bind(6, a.town).bind(7, a.country).bind(8, std::int64_t{a.expedition});
        address.step();
    }
    // The family row for the generated articles is created here without any article in it, as
    // families() does not list that number.
    SqlStatement generated(db, "INSERT INTO F_Famille (CL_No, FA_Intitule) VALUES (?1, 'Catalogue de volume')");
    generated.bind(1, std::int64_t{kGeneratedFamily});
    generated.step();
    transaction.commit();
    // Collects statistics that help SQLite's query planner choose between indexes. It covers the
    // rows and indexes present at this moment, hence its place after all inserts.
    db.execute("ANALYZE");
}

// Can be called repeatedly: the account number is fixed, so the first call inserts the row and
// later ones replace only its login and password hash. Name, address and coefficient of an
// existing row stay as they are.
void setGuestAccount(SqlConnection &db, const std::string &login, const std::string &password)
{
    SqlTransaction transaction(db);
    // The conflict clause covers CT_Num only. A login that another account already uses, in
    // whatever ASCII letter case, still violates the UNIQUE constraint on CT_Login and is rejected
    // by SQLite. The prefix "excluded" refers to the row that could not be inserted.
    SqlStatement upsert(
        db, "INSERT INTO F_Comptet (CT_Num, CT_Intitule, CT_Adresse, CT_Complement, CT_CodePostal, CT_Ville,"
            " CT_Pays, CT_EmailCial, CT_Coef, CT_Login, CT_PasswordHash)"
            " VALUES (?1, 'Compte invité', '', '', '', '', 'France', '', 0, ?2, ?3)"
            " ON CONFLICT (CT_Num) DO UPDATE SET CT_Login = excluded.CT_Login,"
            " CT_PasswordHash = excluded.CT_PasswordHash");
    upsert.bind(1, kGuestAccount).bind(2, login).bind(3, PasswordHash::make(password));
    upsert.step();
    transaction.commit();
}

} // namespace solbargo::demo
