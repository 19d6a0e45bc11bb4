#pragma once

// The column names of the business server's datasets, as its tables name them. Columns are
// looked up without regard to letter case.
namespace solbargo::column {

// The customer record of a sign-in (Get_ClientArticlesUserNames).
namespace customer {
inline constexpr char Number[] = "CT_NUM";
inline constexpr char Password[] = "MDP";
inline constexpr char Name[] = "CT_INTITULE";
inline constexpr char Address[] = "Adresse";
inline constexpr char Complement[] = "Complement";
inline constexpr char Postcode[] = "CodePostal";
inline constexpr char Town[] = "Ville";
inline constexpr char Country[] = "Pays";
inline constexpr char SalesContactEmail[] = "EmailCial";
} // namespace customer

// The articles of a category with the customer's prices (Get_ClientArticlesCatalogueNames).
namespace article {
inline constexpr char Reference[] = "AR_Ref";
inline constexpr char Designation[] = "AR_Design";
inline constexpr char Stock[] = "AS_QteSto";
inline constexpr char CustomerPrice[] = "AC_PrixVen";
inline constexpr char PurchasePrice[] = "AR_PrixAch";
inline constexpr char Coefficient[] = "AC_Coef";
inline constexpr char ListPrice[] = "AR_PrixVen";
inline constexpr char Photo[] = "AR_Photo";
inline constexpr char Sheet[] = "ME_Fichier";
} // namespace article

// The delivery addresses of a customer (GetAddLivraisonNames).
namespace address {
inline constexpr char Name[] = "LI_Intitule";
inline constexpr char Street[] = "LI_Adresse";
inline constexpr char Complement[] = "LI_Complement";
inline constexpr char Postcode[] = "LI_CodePostal";
inline constexpr char Town[] = "LI_Ville";
inline constexpr char Country[] = "LI_Pays";
} // namespace address

} // namespace solbargo::column
