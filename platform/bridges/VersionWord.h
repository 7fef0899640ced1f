#pragma once
#include <QtGlobal>

namespace hvx {

// The platform's version word: low byte the major version, next byte the minor version,
// high bit set on the 95/98/Me family, bits 16..30 the build.
class VersionWord {
public:
    virtual ~VersionWord() = default;
    virtual quint32 GetVersion() const = 0;
};

// Version 5.1 build 2600 of the 2000/XP family.
constexpr quint32 versionWordXp = 0x0A280105;
// Version 4.10 of the 95/98/Me family.
constexpr quint32 versionWord98 = 0xC0000A04;

// A fixed word; on Linux the registry we build holds the 2000/XP family's keys, so that word.
class FixedVersionWord : public VersionWord {
public:
    explicit FixedVersionWord(quint32 word = versionWordXp) : m_word(word) {}
    quint32 GetVersion() const override { return m_word; }

private:
    quint32 m_word;
};

} // namespace hvx
