#pragma once
// A skinned form a desk window can host; entrust, chart and grid windows derive from it.

#include "framework/ui/forms/kwforms.h"

#include <functional>

class TfrmBaseDock : public TKwForm {
    Q_OBJECT
public:
    explicit TfrmBaseDock(QWidget* parent = nullptr);

    // Told before the form is shown or hidden; set by the hosting window.
    std::function<void(QObject* sender)> OnVisibleChanging;

    void setVisible(bool visible) override;

protected:
    virtual void VisibleChanging();

private:
    void setupUi();
};
