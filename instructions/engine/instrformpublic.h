#pragma once
// What the instruction entry forms share beside their entry rules: the operator's settings,
// the look of a locked remark, and the quote panel's kept layout when a form goes.

#include "framework/data/common/inifile.h"
#include "framework/data/middleware/layouts/frominstrinterface.h"

#include <QString>

class QLineEdit;
class QWidget;
namespace trendform {
class TFrmTrendForm;
}

namespace instructions {

// The operator's setting of the reference-data cache (Default without the cache or a value),
// and a whole number of a text (Default when it is none).
QString OperatorSetting(const QString& Section, const QString& Key, const QString& Default);
int IntOr(const QString& Text, int Default);

// The pledge ratio of a security on Date (on market "1" its related bond's); 0 when none is kept.
double PledgeRatioOf(const QString& InterCode, int Date);

// The operator's kept locks of one form (LockConfig.ini): the flag under a lock button's
// name, the value under its control's.
class TKeptLocks {
public:
    explicit TKeptLocks(const QString& Section);
    bool Exists() const { return exists_; }
    bool Flag(const QWidget* Button, bool Default) const;
    QString Value(const QWidget* Control) const;

private:
    QString section_;
    bool exists_ = false;
    IniFile ini_;
};

// A locked remark reads grey on the button face and takes no focus.
void ApplyRemarkLook(QLineEdit* Remark, bool Locked);

// The trend form's mode and the panel's width (while shown) into the main layout file under
// Section, then the trend form released; Trend is cleared.
void ReleaseQuotePanel(trendform::TFrmTrendForm*& Trend, QWidget* Panel, const QString& Section);

// What the desk is told of a modify that went through: the sent record's new index, number,
// remark, reason (as vc_external_no), trader and end date.
orders::IN_DAILYDIRECT ModifiedHead(const orders::IN_DAILYMODIFY& Modify);

}  // namespace instructions
