#pragma once
// The equity desk's windows. OpenBaseQuery is the generic opener of a query window: the
// module identifier names the back office's query, the window is a TfrmBaseForm over it.

#include "framework/ui/forms/baseform.h"

namespace querydesk {

class TfrmBaseQuery : public TfrmBaseForm {
    Q_OBJECT
public:
    TfrmBaseQuery(const QString& queryName, const QString& parameter, QWidget* parent = nullptr);
    ~TfrmBaseQuery() override;
    void btnQueryClick() override;
    const QString& QueryName() const { return queryName_; }

private:
    QString queryName_;
};

}  // namespace querydesk
