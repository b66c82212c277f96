#pragma once
// The station's MAC address, as two lower-case hex digits a byte without separators:
// a wired PCI Ethernet adapter first, else a wired adapter behind PCI (USB on a PCI
// controller), else the first adapter; "000000000000" when there is none. Read from sysfs.

#include <QString>

void GetMacAddress(QString& Mac, const QString& NetRoot = QStringLiteral("/sys/class/net"));
