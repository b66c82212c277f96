// backoffice-admin: drives a running back office through its admin channel
// (`backoffice --admin-listen HOST:PORT`). `backoffice-admin --help` lists the commands.

#include "backoffice/core/adminchannel.h"
#include "framework/data/middleware/layouts/pushinterface.h"

#include "framework/data/common/kwerror.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>

namespace {

// Turns one command line into one JSON request to a back office and prints the answer. main checks
// the command's arguments and fills the request, adds the admin token when a token file is named,
// sends it with AdminCall and prints a result line suited to the command. Several commands have no
// request of their own and are sent as a "publish" with a fixed type and filter, so the typed
// command and the command in the request can differ. The exit code is 0 on success, 1 when the
// answer is not ok, and 2 when the arguments or the token file stop the request from being sent.
int Usage(const char* why)
{
    std::fprintf(stderr, "backoffice-admin: %s (see --help)\n", why);
    return 2;
}

// Gives false when the text is not a whole decimal number or does not fit an int, and OUT is then
// 0. Callers test the argument count first in the same condition, so the argument they pass
// exists.
bool ToInt(const QString& text, int& out)
{
    bool ok = false;
    out = text.toInt(&ok);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("backoffice-admin"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Drives a running development back office through its admin channel.\n\n"
                       "Commands:\n"
                       "  publish TYPE FILTER BODY   push BODY (text) as message TYPE with FILTER to its subscribers\n"
                       "  publish TYPE FILTER NAME=VALUE...  push one packed row (l_/i_ integers, en_ floats, else text)\n"
                       "  shutdown MINUTES [TEXT] [OPERATOR]  desk clients (of OPERATOR, else all) exit after MINUTES\n"
                       "  cancel-shutdown [TEXT]     cancel a running shutdown countdown\n"
                       "  kick LOGIN_ID [TEXT]       the client of that login shows TEXT and closes\n"
                       "  match [MODE]               fill open entrusts now (MODE immediate, partial or never sticks)\n"
                       "  advent [HHMMSS]            run one pass of the conditional-order executor (at that time of day)\n"
                       "  preentrust [HHMMSS]        run one pass of the futures batch executor (at that time of day)\n"
                       "  reject SERIAL [CAUSE]      the market refuses an open entrust (status 5; 1008, 1022)\n"
                       "  position-notice ASSET CODE the position store of the unit reloads (1027)\n"
                       "  transfer-notice [ASSET]    transfers or day initialisation: position stores reload (1029)\n"
                       "  fail SERVICE CODE [TEXT]   every call of SERVICE fails with CODE and TEXT\n"
                       "  delay SERVICE MS           every call of SERVICE is answered MS later\n"
                       "  clear [SERVICE]            forget failures, delays and scripts (of SERVICE or all)\n"
                       "  drop [USER]                close the connections of USER (all when omitted)\n"
                       "  journal [N] [SERVICE]      the last N journal lines (default 50), of SERVICE only\n"
                       "  unlock LOGIN               the operator locked by wrong passwords may log in again\n"
                       "  status                     connections, subscriptions and worker threads"));
    parser.addHelpOption();
    const QCommandLineOption address(QStringLiteral("address"),
                                     QStringLiteral("The admin channel (default $BACKOFFICE_ADMIN or 127.0.0.1:7003)."),
                                     QStringLiteral("HOST:PORT"));
    const QCommandLineOption tokenFile(
        QStringLiteral("token-file"),
        QStringLiteral("File (mode 0600) with the back office's admin token, as it names it at start "
                       "(default $BACKOFFICE_ADMIN_TOKEN)."),
        QStringLiteral("FILE"));
    parser.addOptions({address, tokenFile});
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("One of the commands above, with its arguments."));
    // Handles --help and unknown options itself by ending the program, so the code below sees a
    // valid command line. An argument that starts with a dash counts as an option here: a negative
    // number reaches the checks below only after a bare `--`.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty())
        return Usage("no command");
    const QString cmd = args.at(0);
    // Starts with the command as typed; the branches below add its arguments and may replace the
    // command itself. cmd keeps the typed word for choosing the output at the end.
    QJsonObject r{{u"command"_qs, cmd}};
    // Shared by the branches: ToInt fills it inside their argument checks, and it stays 0 when a
    // command has no number.
    int n = 0;
    // Builds the row as an array of [name, value] pairs, not as a JSON object, so the fields keep
    // the order in which they are written. Values are text, also for numbers: transfer-notice
    // without an ASSET gives [["l_asset_id","0"]].
    const auto fields = [](std::initializer_list<std::pair<QString, QString>> pairs) {
        QJsonArray a;
        for (const auto& [k, v] : pairs)
            a.append(QJsonArray{k, v});
        return a;
    };
    if (cmd == u"publish") {
        if (args.size() < 3)
            return Usage("publish wants TYPE FILTER BODY or TYPE FILTER NAME=VALUE...");
        r[u"type"_qs] = args[1];
        r[u"filter"_qs] = args[2];
        // The form is chosen by the '=' sign: one argument without it, such as hello, is a text
        // body, while l_x=5 is a row of one field. With only TYPE and FILTER the loop does not run
        // and an empty row is sent.
        if (args.size() == 4 && !args[3].contains(u'=')) {
            r[u"body"_qs] = args[3];
        } else {
            QJsonArray a;
            for (qsizetype i = 3; i < args.size(); ++i) {
                // Splits at the first '=', so a value may hold more of them: vc_a=b=c gives the
                // name vc_a and the value b=c. The test below refuses both a missing sign (-1) and
                // an empty name (0); an empty value is accepted.
                const qsizetype eq = args[i].indexOf(u'=');
                if (eq <= 0)
                    return Usage("publish wants NAME=VALUE pairs");
                a.append(QJsonArray{args[i].left(eq), args[i].mid(eq + 1)});
            }
            r[u"fields"_qs] = a;
        }
    } else if (cmd == u"shutdown") {
        // The size tests come first, so args[1] is read only when it exists. 0 minutes is
        // accepted, a negative number is not.
        if (args.size() < 2 || args.size() > 4 || !ToInt(args[1], n) || n < 0)
            return Usage("shutdown wants MINUTES [TEXT] [OPERATOR]");
        // Sent as an ordinary push: the request's command becomes "publish", which also selects
        // the "delivered to" line after the answer.
        r[u"command"_qs] = u"publish"_qs;
        r[u"type"_qs] = QString(pushes::kShutdown);
        r[u"filter"_qs] = QString(pushes::kEveryone);
        // The count of minutes goes out as typed; n serves the check and the default text, so
        // `shutdown 5` announces 5 minutes. Arguments are positional: an OPERATOR needs a TEXT
        // before it, and an empty TEXT is sent as empty, because the default stands in only for a
        // missing argument.
        r[u"fields"_qs] = fields(
            {{u"c_client_type"_qs, u"1"_qs},
             {u"l_operator_no"_qs, args.size() > 3 ? args[3] : u"0"_qs},
             {u"c_operate_type"_qs, u"1"_qs},
             {u"vc_msg_context"_qs, args.value(2, QStringLiteral("系统将在%1分钟后关闭，请保存工作。").arg(n))},
             {u"c_time_count"_qs, args[1]}});
    } else if (cmd == u"cancel-shutdown") {
        if (args.size() > 2)
            return Usage("cancel-shutdown wants at most a TEXT");
        r[u"command"_qs] = u"publish"_qs;
        r[u"type"_qs] = QString(pushes::kShutdownCancel);
        r[u"filter"_qs] = QString(pushes::kEveryone);
        r[u"fields"_qs] = fields({{u"vc_msg_context"_qs, args.value(1, QStringLiteral("系统关闭已取消。"))}});
    } else if (cmd == u"kick") {
        // The number is only checked here; the login id goes into the filter as the text that was
        // typed.
        if (args.size() < 2 || args.size() > 3 || !ToInt(args[1], n))
            return Usage("kick wants LOGIN_ID [TEXT]");
        r[u"command"_qs] = u"publish"_qs;
        r[u"type"_qs] = QString(pushes::kLoginState);
        // The filter carries the login id, which addresses the push to that login; the row itself
        // does not name it.
        r[u"filter"_qs] = pushes::LoginFilter(args[1]);
        r[u"fields"_qs] = fields({{u"l_client_state_type"_qs, u"1"_qs},
                                  {u"vc_client_state_msg"_qs, args.value(2, QStringLiteral("您的登录已被管理员终止。"))},
                                  {u"l_sender_operator_no"_qs, u"0"_qs},
                                  {u"l_sender_login_id"_qs, u"0"_qs}});
    } else if (cmd == u"match") {
        if (args.size() > 2)
            return Usage("match wants at most a MODE (immediate, partial, never)");
        // Without a MODE an empty text is sent, so the key is present either way.
        r[u"mode"_qs] = args.value(1);
    } else if (cmd == u"advent" || cmd == u"preentrust") {
        // When no time is given, ToInt is not called and n stays 0, which is why the size is
        // tested again before the time is stored.
        if (args.size() > 2 || (args.size() == 2 && !ToInt(args[1], n)))
            return Usage(cmd == u"advent" ? "advent wants at most a time of day HHMMSS"
                                          : "preentrust wants at most a time of day HHMMSS");
        // The time is left out of the request when not given, so that it can't be mistaken for
        // midnight. It is sent as a number, without leading zeros: 093000 becomes 93000.
        if (args.size() == 2)
            r[u"time"_qs] = n;
    } else if (cmd == u"reject") {
        if (args.size() < 2 || args.size() > 3 || !ToInt(args[1], n))
            return Usage("reject wants SERIAL [CAUSE]");
        // The serial is sent as a JSON number and the cause as text, empty when omitted.
        r[u"serial"_qs] = n;
        r[u"cause"_qs] = args.value(2);
    } else if (cmd == u"position-notice") {
        if (args.size() != 3 || !ToInt(args[1], n))
            return Usage("position-notice wants ASSET INTER_CODE");
        r[u"command"_qs] = u"publish"_qs;
        r[u"type"_qs] = QString(pushes::kPositionNotice);
        // The asset appears twice: in the filter that selects the subscribers and in the row they
        // receive.
        r[u"filter"_qs] = pushes::AssetFilter(args[1]);
        r[u"fields"_qs] = fields({{u"l_asset_id"_qs, args[1]}, {u"vc_inter_code"_qs, args[2]}});
    } else if (cmd == u"transfer-notice") {
        if (args.size() > 2 || (args.size() == 2 && !ToInt(args[1], n)))
            return Usage("transfer-notice wants at most an ASSET");
        r[u"command"_qs] = u"publish"_qs;
        r[u"type"_qs] = QString(pushes::kTransferNotice);
        // Goes to the filter for everyone even when an ASSET is named; the asset is told only in
        // the row, as 0 when omitted.
        r[u"filter"_qs] = QString(pushes::kEveryone);
        r[u"fields"_qs] = fields({{u"l_asset_id"_qs, args.value(1, u"0"_qs)}});
    } else if (cmd == u"fail") {
        if (args.size() < 3 || args.size() > 4 || !ToInt(args[2], n))
            return Usage("fail wants SERVICE CODE [TEXT]");
        r[u"service"_qs] = args[1];
        r[u"code"_qs] = n;
        r[u"text"_qs] = args.value(3);
    } else if (cmd == u"delay") {
        // A delay of 0 ms passes the check, a negative one does not.
        if (args.size() != 3 || !ToInt(args[2], n) || n < 0)
            return Usage("delay wants SERVICE MS");
        r[u"service"_qs] = args[1];
        r[u"ms"_qs] = n;
    } else if (cmd == u"clear") {
        if (args.size() > 2)
            return Usage("clear wants at most a SERVICE");
        r[u"service"_qs] = args.value(1);
    } else if (cmd == u"drop") {
        if (args.size() > 2)
            return Usage("drop wants at most a USER");
        r[u"user"_qs] = args.value(1);
    } else if (cmd == u"journal") {
        // The arguments are positional, so a SERVICE can be given only after an N: `journal 20
        // NAME`. A word in the place of N fails the number check.
        if (args.size() > 3 || (args.size() > 1 && !ToInt(args[1], n)))
            return Usage("journal wants [N] [SERVICE]");
        r[u"last"_qs] = args.size() > 1 ? n : 50;
        r[u"service"_qs] = args.value(2);
    } else if (cmd == u"unlock") {
        if (args.size() != 2)
            return Usage("unlock wants LOGIN");
        r[u"login"_qs] = args[1];
    } else if (cmd != u"status") {
        // status needs nothing but its name, so it passes the chain with the request as it is. Any
        // other word ends here, before the token is read or a connection is tried.
        return Usage("unknown command");
    }
    // The option wins over the environment. When neither names a file, the request goes out
    // without a "token" key.
    const QString tokenPath = parser.isSet(tokenFile) ? parser.value(tokenFile)
                                                      : qEnvironmentVariable("BACKOFFICE_ADMIN_TOKEN");
    if (!tokenPath.isEmpty()) {
        try {
            // A token file that can't be read ends the program before anything is sent, with the
            // same exit code as wrong arguments.
            r[u"token"_qs] = QString::fromUtf8(ReadAdminToken(tokenPath));
        } catch (const KwError& e) {
            std::fprintf(stderr, "backoffice-admin: %s\n", e.what());
            return 2;
        }
    }
    QString where = parser.value(address);
    // The built-in address applies when the option is empty and the environment variable is not
    // set.
    if (where.isEmpty())
        where = qEnvironmentVariable("BACKOFFICE_ADMIN", QStringLiteral("127.0.0.1:7003"));
    const QJsonObject answer = AdminCall(where, r);
    // An answer without a true "ok" counts as a failure, also when the key is missing altogether.
    if (!answer.value(u"ok"_qs).toBool()) {
        std::fprintf(stderr, "backoffice-admin: %s\n", answer.value(u"error"_qs).toString().toUtf8().constData());
        return 1;
    }
    if (cmd == u"journal") {
        for (const QJsonValue& line : answer.value(u"lines"_qs).toArray())
            std::printf("%s\n", line.toString().toUtf8().constData());
    } else if (r.value(u"command"_qs).toString() == u"publish") {
        // Tested on the request's command, not the typed one, so shutdown, cancel-shutdown, kick
        // and the two notices report their deliveries here too.
        std::printf("delivered to %d subscription(s)\n", answer.value(u"delivered"_qs).toInt());
    } else if (cmd == u"match") {
        std::printf("%d deal(s)\n", answer.value(u"deals"_qs).toInt());
    } else if (cmd == u"advent" || cmd == u"preentrust") {
        std::printf("%d entrust(s) placed\n", answer.value(u"entrusts"_qs).toInt());
    } else if (cmd == u"drop") {
        std::printf("dropped %d connection(s)\n", answer.value(u"dropped"_qs).toInt());
    } else if (cmd == u"unlock") {
        // Read as a double and then widened, because toInt would give 0 for an operator number
        // beyond the range of an int. A double holds whole numbers exactly up to 2^53.
        std::printf("operator %lld may log in again\n", qint64(answer.value(u"operator"_qs).toDouble()));
    } else if (cmd == u"status") {
        std::printf("connections %d, subscriptions %d, workers %d\n", answer.value(u"connections"_qs).toInt(),
                    answer.value(u"subscriptions"_qs).toInt(), answer.value(u"workers"_qs).toInt());
    }
    // reject, fail, delay and clear print nothing when they succeed; their exit code is the whole
    // answer.
    return 0;
}
