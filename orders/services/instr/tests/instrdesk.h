#pragma once
// The demo desk for the instruction issue, modify, cancel and notice routines: the send desk's
// back office, cache, dialogs and journal, the requests of the three instruction services kept
// as the back office received them, and a push component that hears the notices (the host's
// PushMsg publishes through it).

#include "framework/data/middleware/layouts/frominstrinterface.h"
#include "orders/services/risk/formjudgerisk.h"
#include "orders/services/risk/uriskinterface.h"
#include "orders/services/send/sendentrusts.h"
#include "orders/services/send/tests/senddesk.h"

#include "client/subscribe/subscribe.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "testing/testclock.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <map>
#include <mutex>

class InstrDesk : public SendDesk {
protected:
    void SetUp() override
    {
        SendDesk::SetUp();
        // The desk of the manager who issues the instructions of Direct().
        ActAs(QStringLiteral("5"));
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tsysparameter,tsysteminfo,tdictionary,"
                                       "tcompanyinfo,topfundright,tbusinessdealconfig"));
        orders::RiskBatchState() = {};
        for (const char* name : {"svc_dailydirect", "svc_dailymodify", "svc_dailycancel"}) {
            const QString service = QString::fromLatin1(name);
            ServiceHandler real = bo_.services().find(service);
            ASSERT_TRUE(real) << name;
            bo_.services().add(service, [this, real, service](const ServiceRequest& r) {
                {
                    std::lock_guard g(requestsMutex_);
                    requests_[service] = r.data;
                }
                return real(r);
            });
        }
    }
    void TearDown() override
    {
        orders::RiskBatchState() = {};
        testing_support::host::State().pushRelay = nullptr;
        sub_.reset();
        SendDesk::TearDown();
    }

    static int Today() { return testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")).toInt(); }

    // The manager's instruction to trader 2 (0: none) on the blue-chip combination.
    static orders::IN_DAILYDIRECT Direct(int trader = 2, const char* businClass = "1")
    {
        orders::IN_DAILYDIRECT d;
        d.l_fund_id = 1;
        d.l_basecombi_id = 111;
        d.c_instruction_type = QStringLiteral("1");
        d.c_entrust_restrict = QStringLiteral("1");
        d.c_target_type = QStringLiteral("1");
        d.c_busin_class = QString::fromLatin1(businClass);
        d.l_begin_date = Today();
        d.l_end_date = Today();
        d.l_direct_operator = 5;
        d.l_operator_no = trader;
        d.c_judge_risk = QStringLiteral("0");
        d.c_judge_availablebalance = QStringLiteral("1");
        d.c_judge_availableamount = QStringLiteral("1");
        d.vc_summary = QStringLiteral("调仓");
        return d;
    }
    // A modify of version index of instruction no on Direct()'s terms.
    static orders::IN_DAILYMODIFY ModifyOf(int no, int index = 1)
    {
        const orders::IN_DAILYDIRECT d = Direct();
        orders::IN_DAILYMODIFY m;
        m.l_daily_instruction_no = no;
        m.l_index_daily_modify = index;
        m.l_fund_id = d.l_fund_id;
        m.l_basecombi_id = d.l_basecombi_id;
        m.c_instruction_type = d.c_instruction_type;
        m.c_entrust_restrict = d.c_entrust_restrict;
        m.c_target_type = d.c_target_type;
        m.c_busin_class = d.c_busin_class;
        m.l_begin_date = d.l_begin_date;
        m.l_end_date = d.l_end_date;
        m.l_direct_operator = 5;
        m.l_operator_no = 2;
        m.c_judge_risk = QStringLiteral("0");
        m.c_judge_availablebalance = QStringLiteral("1");
        m.c_judge_availableamount = QStringLiteral("1");
        m.vc_modify_reason = QStringLiteral("加仓");
        return m;
    }
    static orders::IN_DAILYSTOCK Stock(const char* inter, const char* direction, double amount, double price,
                                       int combi = 111)
    {
        orders::IN_DAILYSTOCK s;
        s.vc_inter_code = QString::fromLatin1(inter);
        s.c_market_no = QString::fromLatin1(QByteArray(inter).endsWith("SZ") ? "2" : "1");
        s.c_entrust_direction = QString::fromLatin1(direction);
        s.l_amount = amount;
        s.en_price1 = price;
        s.en_balance = amount * price;
        s.l_basecombi_id = combi;
        s.l_fund_id = combi / 100;
        s.c_price_type = QStringLiteral("0");
        return s;
    }
    void SetParameter(int no, const char* value)
    {
        Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = %2")
                 .arg(QString::fromLatin1(value))
                 .arg(no),
             QStringLiteral("tsysparameter"));
    }
    QVariant Scalar(const QString& sql) { return bo_.office().database().scalar(sql); }

    // The last request of the service as the back office received it, opened.
    bool OpenRequest(const char* service, TBiz2Unpacker& in)
    {
        std::lock_guard g(requestsMutex_);
        auto it = requests_.find(QString::fromLatin1(service));
        if (it == requests_.end())
            return false;
        kept_ = it->second;
        in.Open(kept_.constData(), kept_.size());
        return true;
    }
    bool Sent(const char* service)
    {
        std::lock_guard g(requestsMutex_);
        return requests_.count(QString::fromLatin1(service)) > 0;
    }
    void ForgetRequests()
    {
        std::lock_guard g(requestsMutex_);
        requests_.clear();
    }
    // "name:type:size" of every field of the named dataset (nullptr: the current one), in
    // order (size: width of a text, scale of a float, 0 for an integer); empty when there is
    // no such dataset.
    static QStringList RequestLayout(TBiz2Unpacker& in, const char* dataset)
    {
        QStringList out;
        if (dataset && !in.SelectDataset(QString::fromLatin1(dataset)))
            return out;
        for (int i = 0; i < in.GetFieldCount(); ++i) {
            TBizField* f = in.FindField(i);
            const char t = f->GetType();
            const int size = t == 'S' ? f->GetWidth() : t == 'F' ? f->GetScale() : 0;
            out << QStringLiteral("%1:%2:%3").arg(f->GetName()).arg(QLatin1Char(t)).arg(size);
        }
        return out;
    }

    // ----- notices -----
    struct Notice {
        QString filter, content, title, sender;
    };
    // Subscribes "1019" for each operator and relays the host's pushes through the component.
    void HearNotices(std::initializer_list<int> operators)
    {
        sub_ = std::make_unique<TSubscribe>();
        sub_->OnReceive = [this](const QString&, const QString& key, TBizUnpacker* d) {
            Notice n;
            n.filter = key;
            if (d) {
                n.content = d->FindField(u"TarnclientShow_Msg_Content")->AsString();
                n.title = d->FindField(u"TarnclientShow_Msg_Tittle")->AsString();
                n.sender = d->FindField(u"TarnclientShow_Msg_Sender")->AsString();
            }
            notices_.push_back(n);
        };
        for (int op : operators) {
            QString err;
            ASSERT_TRUE(sub_->Subscribe(QStringLiteral("1019"), QStringLiteral("l_operator_no=%1").arg(op), err))
                << err.toStdString();
        }
        // The station publishes as the desk's operator: the back office relays only for a login.
        bo_.office().bindOperator(QString::fromLatin1(testing_support::BackOfficeFixture::kUser),
                                  testing_support::host::State().operatorNo.toLongLong());
        testing_support::host::State().pushRelay = [this](unsigned char kind, const QString& type, const QString& filter,
                                                          const QByteArray& body) {
            QString err;
            return sub_->PushMsg(kind, type, filter, body, err);
        };
    }
    // Waits for n notices, then a little longer for any stray one.
    std::vector<Notice> WaitNotices(size_t n)
    {
        QElapsedTimer t;
        t.start();
        while ((notices_.size() < n && t.elapsed() < 5000) || t.elapsed() < 200)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::vector<Notice> got;
        got.swap(notices_);
        std::sort(got.begin(), got.end(), [](const Notice& a, const Notice& b) { return a.filter < b.filter; });
        return got;
    }

    std::unique_ptr<TSubscribe> sub_;
    std::vector<Notice> notices_;

private:
    std::mutex requestsMutex_;
    std::map<QString, QByteArray> requests_;
    QByteArray kept_;
};
