#pragma once
// TRefreshForm: the operator picks cached tables to load again; the local entrust and deal
// stores go to the business libraries' own refresh, the rest to the reference-data cache.

#include "framework/ui/forms/kwforms.h"

#include <QStringList>

#include <functional>
#include <vector>

class QCheckBox;
class QGroupBox;
class QPushButton;

struct TRefreshEntry {
    QCheckBox* Box = nullptr;
    QString ClassName;
    QString Caption;
    bool Flag = false;
    bool Listed = true;  // a local store's entry only while a loaded plug-in can refresh it
};

class TRefreshForm : public TKwForm {
    Q_OBJECT
public:
    // "class|caption|1", in the dialog's order.
    static const QStringList& TableList();

    explicit TRefreshForm(QWidget* parent = nullptr);

    QGroupBox* gbTables;
    QCheckBox* chkAll;
    QPushButton* btnRefresh;
    QPushButton* btnCancel;
    std::vector<TRefreshEntry> Entries;

    // Seams: an export without arguments of a library taken by file name (raises Missing when
    // the library lacks it), the cache's reload of one table class, the box captioned "提示".
    std::function<void(const QString& file, const char* exportName, const QString& missing)> CallLibrary;
    std::function<void(const QString& className)> RefreshCache;
    std::function<void(const QString&)> Inform;
    // Whether a library already loaded by the program exports the name.
    std::function<bool(const QString& file, const char* exportName)> Exports;

    // Lists the local stores' entries that some loaded plug-in refreshes, hides the others.
    void ListStoreEntries();

    // The checked entries in order; raises KwError at the first that fails.
    void Refresh();

private:
    void setupUi();
    void connectSignals();
};
