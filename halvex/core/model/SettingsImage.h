#pragma once
#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace hvx {

// The scanner's 128 setting bytes plus the four cells used around a transmit.
class SettingsImage {
public:
    static constexpr int CellCount = 132;
    static constexpr int SettingCount = 128;
    static constexpr int ChecksumCell = 128; // SettingsFrameChecksum
    static constexpr int EndCell = 129;      // SettingsFrameEnd

    int operator[](int index) const { return m_cells.at(static_cast<std::size_t>(index)); }
    int at(int index) const { return (*this)[index]; }
    // Every writer stores whole numbers 0 to 255 only.
    void set(int index, int value) {
        if (value < 0 || value > 255) throw std::out_of_range("setting value outside 0..255");
        m_cells.at(static_cast<std::size_t>(index)) = static_cast<std::uint8_t>(value);
    }
    // Writes `bits` (already positioned) into the cell under `mask`; other bits keep their value.
    void setBits(int index, int mask, int bits) { set(index, (at(index) & ~mask & 0xFF) | (bits & mask)); }
    bool bit(int index, int mask) const { return (at(index) & mask) != 0; }

    bool operator==(const SettingsImage&) const = default;

private:
    std::array<std::uint8_t, CellCount> m_cells{};
};

// Who specifies the meaning of a cell's bits.
enum class CellOwner {
    Code39Family,   // Code 39/32, Code 128, Code 11, Code 93 tabs
    TwoOfFive,      // Interleaved, Industrial, Matrix 2 of 5 and China Postage tabs
    MsiCodabar,     // MSI/Plessey, Codabar and CODE 4 tabs
    EanUpc,         // EAN/UPC, ISBN/ISSN and RSS-14 tabs
    CodeId,         // Code ID tab
    BarcodeLength,  // length fields of the four 2 of 5 tabs
    GeneralParameter,
    JobMode,
    Terminator,
    Amble, // preamble and postamble
    Transmit,
};

struct CellOwnership {
    int cell;
    int mask; // 0xFF for a whole cell
    const char* field;
    CellOwner owner;
};

// The owner table of the settings image, in cell order.
const std::vector<CellOwnership>& cellOwners();
// Cells that belong to no page: they travel unchanged from the loaded file to the saved file
// and to the scanner.
const std::vector<int>& passThroughCells();

} // namespace hvx
