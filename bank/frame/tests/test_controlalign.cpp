// Aligned children on a parent of any width: a side panel that gives way to the client control.
#include "bank/frame/controlalign.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace bank;

// The client keeps its least width where the parent is narrow: the side gives way down to its
// own least, and takes its width back once there is room again.
TEST(SideYield, TheClientKeepsItsLeastWidthOnANarrowParent)
{
    QWidget parent;
    parent.resize(800, 400);
    auto* side = new QWidget(&parent);
    side->resize(300, 10);
    SetAlign(side, TAlign::alLeft);
    auto* client = new QWidget(&parent);
    SetAlign(client, TAlign::alClient);
    YieldWidthToClient(
        side, [] { return 120; }, [] { return 300; });
    parent.show();

    const struct {
        const char* name;
        int parentWidth;
        int side;
        int client;
    } cases[] = {
        {"room for both", 800, 300, 500},
        {"the side gives way", 500, 200, 300},
        {"the side at its least", 250, 120, 130},
        {"room again", 900, 300, 600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        parent.resize(c.parentWidth, 400);
        EXPECT_EQ(side->width(), c.side);
        EXPECT_EQ(client->geometry(), QRect(c.side, 0, c.client, 400));
    }
}

}  // namespace
