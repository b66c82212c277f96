// The journeys' host of the launch-flag views: two pages, "成交查询" with the deal view of
// launch flags "13" and "委托查询" with the entrust view of flag "1", each made and freed
// through libquerydesk.so's exports found by name.

#include "framework/data/common/dynlib.h"
#include "framework/data/common/exportdef.h"
#include "framework/data/common/progdir.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/forms/syspublic.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace {

using TExportForm = void* (*)(const char16_t*, QWidget*);
using TFreeForm = void (*)(QObject*);

class TfrmDealViewHost : public TKwForm {
public:
    TfrmDealViewHost()
    {
        setObjectName(QStringLiteral("frmDealViewHost"));
        SetCaption(QStringLiteral("成交委托视图"));
        auto* layout = new QVBoxLayout(Client());
        layout->setContentsMargins(0, 0, 0, 0);
        pages_ = new QTabWidget(Client());
        pages_->setObjectName(QStringLiteral("pgViews"));
        layout->addWidget(pages_);
        // the library the shell loads, by the same file
        lib_ = dlopen((ProgramDir() + QStringLiteral("/libquerydesk.so")).toLocal8Bit().constData(), RTLD_NOW);
        if (!lib_)
            return;
        RunPluginInstall(lib_);
        Place(u"ExportRealDealFormByLaunchFlag", "FreeExportRealDealForm", u"13", QStringLiteral("成交查询"), deal_,
              freeDeal_);
        Place(u"ExportEntrustFormByLaunchFlag", "FreeExportEntrustForm", u"1", QStringLiteral("委托查询"), entrust_,
              freeEntrust_);
    }
    ~TfrmDealViewHost() override
    {
        if (freeDeal_)
            freeDeal_(deal_);
        if (freeEntrust_)
            freeEntrust_(entrust_);
    }

private:
    void Place(std::u16string_view make, const char* release, const char16_t* flags, const QString& caption, QObject*& form,
               TFreeForm& free)
    {
        const QByteArray name = QString::fromUtf16(make.data(), qsizetype(make.size())).toLatin1();
        auto exportForm = reinterpret_cast<TExportForm>(dlsym(lib_, name.constData()));
        free = reinterpret_cast<TFreeForm>(dlsym(lib_, release));
        if (!exportForm || !free)
            return;
        auto* page = new QWidget(pages_);
        auto* widget = static_cast<QWidget*>(exportForm(flags, page));
        form = widget;
        // placed as a desk places it: a borderless child filling its page
        EmbedFormInTab(widget, page);
        pages_->addTab(page, caption);
    }

    QTabWidget* pages_ = nullptr;
    void* lib_ = nullptr;
    QObject* deal_ = nullptr;
    QObject* entrust_ = nullptr;
    TFreeForm freeDeal_ = nullptr, freeEntrust_ = nullptr;
};

}  // namespace

TARN_EXPORT void* OpenDealViews(const char16_t*, const char16_t*, char16_t*, int)
{
    return static_cast<TKwForm*>(new TfrmDealViewHost);
}
