#pragma once
#include "DeviceList.h"

namespace hvx {

// The COM port number of a bridge from the registry, or -1 when none is found. The serial
// number's blanks become "_" in SerialString (and, for the 95/98/Me keys, its lower-case
// letters upper-case ones).

// The USB device keys of the 2000/XP family.
qint16 GetPortNumXP2000(Registry& registry, quint32& Vid, quint32& Pid, SerialBuffer& SerialString,
                        quint32& SerialLength);
// The bridge driver's numbered instance keys of the 95/98/Me family; the last match wins.
qint16 GetPortNum98(Registry& registry, quint32& Vid, quint32& Pid, SerialBuffer& SerialString,
                    quint32& SerialLength);

} // namespace hvx
