#pragma once
// A pushed body as the back office packs it, and opened as the push component hands it on.

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/interfacepublic.h"

#include <QByteArray>

#include <span>
#include <vector>

namespace testing_support {

template <typename Row>
QByteArray PushBody(const std::vector<Row>& rows)
{
    TBiz2Packer p;
    p.BeginPack();
    PackObjectRows(&p, std::span<const Row>(rows), 4);
    p.EndPack();
    return QByteArray(p.GetBuffer(), p.GetLength());
}

struct UnpackedPush {
    explicit UnpackedPush(const QByteArray& b) : bytes(b) { packet.Open(bytes.constData(), int(bytes.size())); }
    QByteArray bytes;
    TBiz2Unpacker packet;
};

}  // namespace testing_support
