#pragma once
// "多账户交易" of the product single-stock desk: the multi-account window's quote panel and
// query pages over the products' ticket. The free entrust host builds it in free entrust
// (mode 2); the menu opener does the same.

#include "orders/desk/umultisinglemain.h"

namespace orders {

class TfrmGroupSingleEntrust;

class TfrmGroupSingleMain : public TfrmMultiSingleMain {
    Q_OBJECT
public:
    explicit TfrmGroupSingleMain(QWidget* owner = nullptr);

    TfrmGroupSingleEntrust* GroupTicket() const;
};

}  // namespace orders
