# Dataset payloads: JSON envelope, Base64, zlib and the binary storage format.
# Paths are relative to src/server; its CMakeLists.txt includes this file.
set(SOLBARGO_PAYLOAD_SOURCES
  payload/Base64.cpp
  payload/BinaryStorageReader.cpp
  payload/BinaryStorageWriter.cpp
  payload/CellJson.cpp
  payload/CellText.cpp
  payload/CodePage.cpp
  payload/ColumnStore.cpp
  payload/DataSet.cpp
  payload/DataSetBuilder.cpp
  payload/DataSetCsv.cpp
  payload/DataSetJson.cpp
  payload/DataSetList.cpp
  payload/DataType.cpp
  payload/Decimal.cpp
  payload/NumberBytes.cpp
  payload/PayloadDetect.cpp
  payload/Property.cpp
  payload/PropertySchema.cpp
  payload/RowState.cpp
  payload/TFDJSONDataSets.cpp
  payload/Utf.cpp
  payload/ValueCodec.cpp
  payload/Zlib.cpp
)
