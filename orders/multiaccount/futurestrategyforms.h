#pragma once
// The futures desk's faces of the strategy editors: the same editors over the strategies the
// futures desk keeps (effect type "2"), so that neither desk lists the other's.

#include "orders/multiaccount/frmmaintainstrategy.h"
#include "orders/multiaccount/frmmesbase.h"
#include "orders/multiaccount/frmmesfundinfo.h"
#include "orders/multiaccount/frmparsetmultientrust.h"

namespace orders {

inline const QString kFutureStrategyEffect = QStringLiteral("2");

// "帐户策略" of the futures desk.
class TfrmFutureMESFundInfo : public TfrmMESFundInfo {
    Q_OBJECT
public:
    explicit TfrmFutureMESFundInfo(QWidget* owner = nullptr);
};

// "策略维护" of the futures desk; company mode 2 is the company-strategy page.
class TfrmFutureMaintainStrategy : public TfrmMaintainStrategy {
    Q_OBJECT
public:
    explicit TfrmFutureMaintainStrategy(QWidget* owner = nullptr);
    void SetCompanyMode(int Mode) { SetScopeMode(Mode); }
};

namespace multiaccount {

// "多账户交易参数设置" of the futures desk: the caption is the title and "参数设置".
class TfrmParSetMultiFutureEntrust : public TfrmParSetMultiEntrust {
    Q_OBJECT
public:
    explicit TfrmParSetMultiFutureEntrust(QWidget* owner = nullptr, const QString& Section = QString())
        : TfrmParSetMultiEntrust(owner, Section)
    {
    }
    void SetTitle(const QString& Title) { SetCaption(Title); }
    void SetParamSection(const QString& Section) { SetSection(Section); }
};

}  // namespace multiaccount

}  // namespace orders
