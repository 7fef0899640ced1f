/*
 * Builds two lookup tables of the settings image, once each. The first records which page owns
 * which bits of each cell; the second lists the cells no page owns. Each table is a function-local
 * static filled by a lambda on the first call and then returned by reference. Cells 0 to 127 each
 * fall in exactly one of the two tables.
 */
#include "SettingsImage.h"

namespace hvx {

const std::vector<CellOwnership>& cellOwners() {
    using O = CellOwner;
    static const std::vector<CellOwnership> table = [] {
        // The masks split a shared cell among owners. For example, cell 2's masks 0x01, 0x0E, 0x10
        // and 0xE0 cover all eight bits without overlapping.
        std::vector<CellOwnership> t = {
            {2, 0x01, "SymbologyEnableA", O::Code39Family},
            {2, 0x0E, "SymbologyEnableA", O::TwoOfFive},
            {2, 0x10, "SymbologyEnableA", O::MsiCodabar},
            {2, 0xE0, "SymbologyEnableA", O::EanUpc},
            {3, 0x01, "SymbologyEnableB", O::EanUpc},
            {3, 0x0E, "SymbologyEnableB", O::Code39Family},
            {3, 0x10, "SymbologyEnableB", O::MsiCodabar},
            {3, 0x20, "SymbologyEnableB", O::TwoOfFive},
            {4, 0x04, "IataFlag", O::TwoOfFive},
            {5, 0xFF, "Code39Options", O::Code39Family},
            {6, 0xFF, "Code11Options", O::Code39Family},
            {7, 0xFF, "TwoOfFiveOptions", O::TwoOfFive},
            {8, 0xFF, "MatrixChinaOptions", O::TwoOfFive},
            {10, 0xFF, "CodabarOptions", O::MsiCodabar},
            {11, 0x01, "ConversionOptions", O::Code39Family},
            {11, 0x02, "ConversionOptions", O::EanUpc},
            {12, 0xFF, "EanUpcOptions", O::EanUpc},
            {13, 0xFF, "UpcEOptions", O::EanUpc},
            {14, 0xFF, "IsbnIssnSetting", O::EanUpc},
            {15, 0xFF, "CodeIdCells", O::CodeId},
        };
        // Twelve whole cells, 16 to 27, hold the barcode lengths.
        for (int c = 16; c <= 27; ++c) t.push_back({c, 0xFF, "BarcodeLengthCells", O::BarcodeLength});
        t.push_back({29, 0x01, "PrefixMachineId", O::GeneralParameter});
        t.push_back({29, 0x02, "SameCodeDelay", O::GeneralParameter});
        t.push_back({29, 0xF0, "MsiOptions", O::MsiCodabar});
        t.push_back({30, 0x01, "CheckDigitOptions", O::MsiCodabar});
        t.push_back({30, 0x02, "CheckDigitOptions", O::EanUpc});
        t.push_back({30, 0x1C, "CheckDigitOptions", O::Code39Family});
        t.push_back({32, 0xFF, "Rss14Options", O::EanUpc});
        t.push_back({35, 0x04, "PowerOnBeeper", O::GeneralParameter});
        t.push_back({39, 0xFF, "Rs232Terminator", O::Terminator});
        t.push_back({50, 0xFF, "KeyboardTerminator", O::Terminator});
        t.push_back({52, 0x0F, "KeyboardCase", O::GeneralParameter});
        t.push_back({57, 0xFF, "BuzzerPitch", O::GeneralParameter});
        t.push_back({58, 0xFF, "BuzzerDuration", O::GeneralParameter});
        // Thirteen Code ID cells, 64 to 76; together with cell 15 they form the Code ID tab.
        for (int c = 64; c <= 76; ++c) t.push_back({c, 0xFF, "CodeIdCells", O::CodeId});
        for (int c = 80; c <= 87; ++c) t.push_back({c, 0xFF, "PreambleBytes", O::Amble});
        for (int c = 88; c <= 95; ++c) t.push_back({c, 0xFF, "PostambleBytes", O::Amble});
        // Cell 93 is also the job mode: two owners, the last store wins.
        t.push_back({93, 0xFF, "JobMode", O::JobMode});
        // Cells 128 and 129 lie past the 128 setting bytes; cells 130 and 131 have no owner.
        t.push_back({128, 0xFF, "SettingsFrameChecksum", O::Transmit});
        t.push_back({129, 0xFF, "SettingsFrameEnd", O::Transmit});
        return t;
    }();
    return table;
}

const std::vector<int>& passThroughCells() {
    static const std::vector<int> cells = [] {
        // Together with the owner table these lists cover cells 0 to 127 once each. For example,
        // 40 to 49 adds ten cells and 96 to 127 adds thirty-two.
        std::vector<int> c = {0, 1, 9, 28, 31, 33, 34, 36, 37, 38};
        for (int i = 40; i <= 49; ++i) c.push_back(i);
        for (int i : {51, 53, 54, 55, 56, 59, 60, 61, 62, 63, 77, 78, 79}) c.push_back(i);
        for (int i = 96; i <= 127; ++i) c.push_back(i);
        return c;
    }();
    return cells;
}

} // namespace hvx
