/*
 * Builds a synthetic article table in memory, with the same contents for a given row count on each
 * run. The columns are declared first, then each row is computed from its index alone, and the
 * builder hands over the finished set.
 */
#include "ArticleData.h"

#include "server/payload/DataSetBuilder.h"

#include <QString>

namespace solbargo::bench {

payload::DataSet articleDataSet(int rows)
{
    using payload::DataType;
    using payload::WideText;
    payload::DataSetBuilder b("Articles");
    b.addColumn("AR_Ref", DataType::dtWideString, 18)
        .addColumn("AR_Design", DataType::dtWideString, 69)
        .addColumn("AS_QteSto", DataType::dtDouble)
        .addColumn("AC_PrixVen", DataType::dtDouble)
        .addColumn("AC_Coef", DataType::dtDouble)
        .addColumn("AR_PrixAch", DataType::dtDouble)
        .addColumn("AR_PrixVen", DataType::dtDouble)
        .addColumn("AR_Photo", DataType::dtWideString, 69)
        .addColumn("ME_Fichier", DataType::dtWideString, 69)
        .addColumn("FA_CodeFamille", DataType::dtInt32);
    for (int i = 0; i < rows; ++i) {
        // The index is padded to six digits, so references stay distinct: row 8 gives CAB000008-1.
        const std::u16string ref =
            QStringLiteral("CAB%1-%2").arg(i, 6, 10, QLatin1Char('0')).arg(i % 7).toStdU16String();
        const std::u16string design = QStringLiteral("Câble réseau RJ45 cat. 6A S/FTP LSOH %1 m gris, lot %2")
                                          .arg(1 + i % 50)
                                          .arg(i % 13)
                                          .toStdU16String();
        const std::u16string photo = ref + u".jpg";
        const std::u16string sheet = QStringLiteral("FT_%1.pdf").arg(i % 900).toStdU16String();
        // Values go in the order the columns were added. The moduli mix nulls and zeros with
        // filled cells: row 8 has a zero AC_PrixVen, a photo name, the sheet FT_8.pdf and family
        // 989, while row 5 has no photo.
        b.addRow({WideText{ref}, WideText{design}, double(i % 1000), i % 3 ? 0.0 : 12.5 + i % 400, 1.0 + (i % 9) / 10.0,
                  8.25 + i % 300, 14.9 + i % 500,
                  i % 5 ? payload::CellValue(WideText{photo}) : payload::CellValue(payload::Null{}),
                  i % 4 ? payload::CellValue(payload::Null{}) : payload::CellValue(WideText{sheet}),
                  std::int64_t(989 + i % 8)});
    }
    return b.build();
}

} // namespace solbargo::bench
