#pragma once
// The station's MAC address: the first network interface with a hardware address (loopback
// left out), as two lower-case hex digits a byte without separators; "000000000000" when
// there is none.

#include <QString>

void GetMacAddress(QString& Mac);
