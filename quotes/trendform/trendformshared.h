// Pieces the trend window's units share: its colours, the quote record readers and the
// registry of live windows the library's callbacks check.
#pragma once

#include "quotes/trendform/trendform.h"

#include <QColor>
#include <QEvent>
#include <QString>

#include <cmath>
#include <cstdint>
#include <mutex>
#include <set>

class QFrame;
class QImage;
class QLabel;
class QWidget;

namespace trendform {

inline const QColor kRed(255, 0, 0);
inline const QColor kGreen(80, 255, 80);
inline const QColor kSilver(192, 192, 192);
inline const QColor kWhite(255, 255, 255);
inline const QColor kYellow(255, 255, 0);
inline const QColor kAqua(0, 255, 255);
inline const QColor kDarkRed(102, 0, 0);
inline const QColor kMidRed(204, 0, 0);
inline const QString kDash = QStringLiteral("——");
inline const QString kChannel = QStringLiteral("TrendForm");

// Shanghai/Shenzhen time captions under the volume chart and their grid column.
inline constexpr const char* kSZTimes[] = {"09:30", "10:00", "10:30", "11:00", "13:00", "13:30", "14:00", "14:30", "15:00"};
inline constexpr const char* kHKTimes[] = {"09:30", "12:00/13:00", "16:00"};

// Windows alive: the library's routines check here before they touch a window, so a
// reply that arrives after its window was freed is given back and goes nowhere.
extern std::mutex gLiveLock;
extern std::set<const TFrmTrendForm*> gLive;

TTrendMasterSource& MasterSource();
TTrendTickSource& TickSource();
bool CacheMaster(const QString& market, const QString& code, TTrendMaster& row);
// By the stored master-row key (the inter code), as the custom list keeps it.
bool CacheMasterByKey(const QString& interCode, TTrendMaster& row);
// The step from price in direction (0 none, 1 up, 2 down).
double CacheTick(const QString& stockType, int direction, double price);

std::uint32_t U32(const std::uint8_t* p, size_t at);

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QColor& colour = kSilver);
void SetColour(QLabel* l, const QColor& c);
QColor ColourBySign(double v);
// Scale labels sit in the 8 % margins: a smaller face keeps wide prices whole.
void ScaleFont(QLabel* l);
// The width a scale label's text needs in its face (0 for none).
int ScaleTextWidth(const QLabel* l);
QFrame* MakePanel(QWidget* parent, const QString& name);
// A skin without these faces leaves the captions alone; the chart still draws.
void LoadButtonFaces(QImage& a, const QString& nameA, QImage& b, const QString& nameB);

inline int Near(double v)
{
    return static_cast<int>(std::lround(v));
}

// A posted message with its two words; a reply it still carries goes back with it.
class TTrendEvent : public QEvent {
public:
    TTrendEvent(int type, int w, void* r, int n) : QEvent(WindowMessageType(type)), wparam(w), reply(r), lparam(n) { }
    ~TTrendEvent() override;
    int wparam;
    void* reply;
    int lparam;
};

struct TFrmTrendForm::TPushItem {
    int Type = -1;
    std::unique_ptr<TAutoPushHQEx> Ex;
    std::unique_ptr<TAutoPushHQ> Plain;
    std::unique_ptr<TAnsKwAutoPushLevelHQ> Level;
    int Owned = 1;
};

}  // namespace trendform
