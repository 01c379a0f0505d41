#include "core/log/fuel_log.hpp"

#include <stdexcept>

#include "core/files/files.hpp"
#include "core/text/shift_jis.hpp"
#include "core/text/text_lines.hpp"

namespace rozuduzod {

void TextTable::RefuseCell(int column, int row) {
    throw std::out_of_range("fuel log cell (" + std::to_string(column) + ", " +
                            std::to_string(row) + ") lies outside the table");
}

const std::array<std::string, kFuelKindCount>& FuelKindNames() {
    static const std::array<std::string, kFuelKindCount> names = {Sjis("レギュラー"),
                                                                  Sjis("ハイオク"), Sjis("軽油")};
    return names;
}

void ReadGasNames(const std::string& path, std::array<std::string, kGasNameCount>& names) {
    ReadGasNamesBytes(ReadWholeFile(path), names);
}

void ReadGasNamesBytes(std::string_view bytes, std::array<std::string, kGasNameCount>& names) {
    TextLines lines(bytes);
    // A list shorter than ten lines leaves the remaining names empty: a read at the end of the
    // data yields an empty text.
    for (std::string& name : names) {
        name = lines.ReadLine();
    }
}

bool ReadDefaultGasNames(std::array<std::string, kGasNameCount>& names) {
    if (!IsRegularFile(kGasListFileName)) {
        return false;
    }
    ReadGasNames(kGasListFileName, names);
    return true;
}

}  // namespace rozuduzod
