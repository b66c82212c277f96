#pragma once
// TfrmFlowInfoQuery: the day's flow information, newest first, optionally only one serial
// number; entrust lines blue, the others red.

#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/windowmessages.h"

struct TFlowInfoItem;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;

class TfrmFlowInfoQuery : public TKwForm {
    Q_OBJECT
public:
    static constexpr int kShowRefresh = shellmsg::FlowInfoShowRefresh;

    explicit TfrmFlowInfoQuery(QWidget* parent = nullptr);

    QLabel* lblSerialNo;
    QLineEdit* edtSerialNo;
    QPushButton* btnQuery;
    QTextEdit* reInfo;

    void RefreshItems();
    // "[yyyy-mm-dd hh:nn:ss]: message  [委托序号：n]" (or "[成交序号：n]").
    static QString ItemLine(const TFlowInfoItem& item);

protected:
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    void setupUi();
    void connectSignals();
};

// Creates the window once (it lives until the program ends), shows it without waiting.
TfrmFlowInfoQuery* ShowFlowInfoQuery();
