#pragma once
// The demo desk for the send, withdraw and modify routines: the cache over a real back office,
// skinned dialogs, the hand-over hooks recorded, a subscriber that collects the back office's
// pushes, and helpers that answer the dialogs and keep what they showed.

#include "orders/services/entrust/tests/orderdesk.h"
#include "orders/services/send/panehooks.h"

#include "client/executemanager.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/tests/skinfixture.h"
#include "platform/atmi/atmi.h"
#include "testing/modal.h"
#include "testing/pushcallback.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

using testing_support::Child;
using testing_support::WhenModal;

// What a dialog showed: its caption, every label's text, and for the list dialog its rows.
struct Seen {
    QString caption;
    QStringList labels;
    QString title, subTitle;
    QStringList rows;
    bool opened = false;
};

struct HandOver {
    QString kind;
    int lastIndex = -1;
    std::vector<orders::RSubscribeData> entrusts;
    std::vector<orders::RSubscribeInstrData> instructions;
};

// The back office's pushes of one type and filter, in a collector counted for real.
class PushSubscription {
public:
    struct Message {
        std::string type, keyWord, body;
    };
    PushSubscription(const char* type, const char* filter) : collector_(new Collector)
    {
        handle_ = testing_support::Atmi().regpushclient(collector_);
        char err[256] = {};
        subscribed_ = handle_ != 0 && testing_support::Atmi().subscribe(handle_, type, filter, err) == 0;
        error_ = err;
    }
    ~PushSubscription()
    {
        if (handle_)
            testing_support::Atmi().unregpushclient(handle_);
        collector_->Release();
    }
    PushSubscription(const PushSubscription&) = delete;
    PushSubscription& operator=(const PushSubscription&) = delete;
    bool subscribed() const { return subscribed_; }
    const std::string& error() const { return error_; }
    bool waitFor(size_t n, int ms = 3000)
    {
        std::unique_lock lock(collector_->mutex);
        return collector_->cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return collector_->got.size() >= n; });
    }
    Message message(size_t i)
    {
        std::lock_guard lock(collector_->mutex);
        return collector_->got.at(i);
    }

private:
    class Collector final : public testing_support::CountedPushCallback {
    public:
        void Receive(const char* t, const char* k, const char*, const void* data, int len) override
        {
            std::lock_guard lock(mutex);
            got.push_back({t, k, data ? std::string(static_cast<const char*>(data), size_t(len)) : std::string()});
            cv.notify_all();
        }
        std::mutex mutex;
        std::condition_variable cv;
        std::vector<Message> got;
    };
    Collector* collector_;
    long handle_ = 0;
    bool subscribed_ = false;
    std::string error_;
};

class SendDesk : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,tdictionary,tcompanyinfo"));
        skin_.emplace();
        bo_.office().journal().clear();
        // The program's own background execution, as the main window starts it.
        executor_ = std::make_unique<TExecuteManager>(nullptr);
        SetExecuteManager(executor_.get());
        orders::SetPushEntrustDataToQueryPanes(
            [this](std::vector<orders::RSubscribeData>& r, int last, const QString& kind) {
                panes_.push_back({kind, last, r, {}});
                return 1;
            });
        orders::SetPushInstrDataToQueryPanes(
            [this](std::vector<orders::RSubscribeInstrData>& r, int last, const QString& kind) {
                instrPanes_.push_back({kind, last, {}, r});
                return 1;
            });
        orders::TEntrustStoreHooks::SetSubscribeData(
            [this](std::vector<orders::RSubscribeData>& r, int last, const QString& kind) {
                store_.push_back({kind, last, r, {}});
                return 1;
            });
    }
    void TearDown() override
    {
        orders::SetPushEntrustDataToQueryPanes({});
        orders::SetPushInstrDataToQueryPanes({});
        orders::TEntrustStoreHooks::SetSubscribeData({});
        orders::SetModifyEntrustFactory({});
        // Every worker ends before the desk goes: they ride on its middleware context. A desk
        // whose set-up failed early has none.
        if (executor_) {
            EXPECT_TRUE(QTest::qWaitFor([this] { return executor_->RunningCount() == 0; }, 20000));
        }
        executor_.reset();
        skin_.reset();
        OrderDesk::TearDown();
    }
    // The services called, in order.
    QStringList Services()
    {
        QStringList s;
        for (const JournalEntry& e : bo_.office().journal().entries())
            if (e.service.startsWith(QLatin1String("svc_")))  // not the workers' joins
                s << e.service;
        return s;
    }
    // Answers the next dialog with OK (or Cancel) and keeps what it showed in `seen`.
    static void Answer(Seen& seen, bool ok = true)
    {
        WhenModal([&seen, ok](QWidget* w) {
            seen.opened = true;
            seen.caption = w->windowTitle();
            for (QLabel* l : w->findChildren<QLabel*>())
                if (!l->text().isEmpty())
                    seen.labels << l->text();
            if (auto* dlg = qobject_cast<TfrmErrorDlg*>(w)) {
                seen.title = dlg->lblTitle->text();
                seen.subTitle = dlg->lblSecTitle->text();
                for (int r = 0; r < dlg->cdsListMsg->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < dlg->cdsListMsg->columnCount(); ++c)
                        cells << dlg->cdsListMsg->index(r, c).data().toString();
                    seen.rows << cells.join(QLatin1Char('|'));
                }
            }
            // The confirmation and list dialogs answer with btnEnter, the message box with btnOK.
            for (const char* name : {ok ? "btnEnter" : "btnCancel", ok ? "btnOK" : "btnNo"})
                if (auto* b = Child<QPushButton>(w, name)) {
                    b->click();
                    return;
                }
            w->close();
        });
    }
    // A limit entrust of operator 2 in a combination of the demo desk.
    static std::unique_ptr<orders::TIN_SINGLE_ENTRUST> Entrust(int combi, const char* code, const char* market,
                                                               const char* direction, int amount, double price)
    {
        auto e = std::make_unique<orders::TIN_SINGLE_ENTRUST>();
        e->l_operator_no = 2;
        e->l_basecombi_id = combi;
        e->l_fund_id = combi / 100;
        e->l_asset_id = combi / 10;
        e->c_market_no = QString::fromLatin1(market);
        e->vc_report_code = QString::fromLatin1(code);
        e->c_entrust_direction = QString::fromLatin1(direction);
        e->c_price_type = QStringLiteral("0");
        e->l_entrust_amount = amount;
        e->en_entrust_price = price;
        e->en_balance = amount * price;
        return e;
    }
    static std::vector<orders::TIN_SINGLE_ENTRUST*> Ptrs(const orders::TDynArrayTIN_SINGLE_ENTRUST& v)
    {
        std::vector<orders::TIN_SINGLE_ENTRUST*> p;
        for (const auto& e : v)
            p.push_back(e.get());
        return p;
    }
    std::vector<HandOver> panes_, instrPanes_, store_;
    std::optional<ProbeSkin> skin_;
    std::unique_ptr<TExecuteManager> executor_;
};
