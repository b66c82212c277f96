/*
 * Builds the texts and packed rows with which instructions, cancels and risk answers are sent, and
 * reads the replies to a batch. Each instruction turns its head and record lists into tagged text,
 * and the batch nests these texts as numbered items. Replies come as tagged text or as packed
 * rows; both forms end up in the totals and the result rows of one output object. The risk reader
 * then matches those rows with the batch by their temporary number, so it must run after the reply
 * was parsed.
 */
#include "instructions/shared/instrpackages.h"

#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/kwpackage.h"

#include <exception>

namespace instructions {

namespace {

const QChar kSeparator = QLatin1Char('|');

// Appends one item per record (kind + index) to a package text; item names never repeat, so
// they are written in place rather than looked up.
void AddList(QString& text, const QString& kind, const std::vector<const TInterfaceRecord*>& records)
{
    // Names count from 0, so the second bond record becomes "<bond1>...</bond1>".
    const auto item = [&](std::size_t i, const QString& value) {
        const QString name = kind + QString::number(i);
        text += QLatin1Char('<');
        text += name;
        text += QLatin1Char('>');
        text += value;
        text += QLatin1String("</");
        text += name;
        text += QLatin1Char('>');
    };
    // An empty list still writes one empty item, such as "<bond0></bond0>", so every kind handed
    // in appears in the package.
    if (records.empty()) {
        item(0, QString());
        return;
    }
    QString value;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // The buffer is reused between records, so nothing of the one before may remain in it.
        value.clear();
        ObjectToDelimitedText(records[i], kSeparator, value);
        item(i, value);
    }
}

// Rows must not be empty on entry: its last element is a blank spare that takes the next row read.
// After each row a new spare is added, so the vector stays one longer than the rows in it. A count
// of 0 changes nothing.
void ReadRows(const TkwPackage& package, const char* kind, int count, TBatchOutputDirect& Output)
{
    for (int i = 0; i < count; ++i) {
        QString text;
        package.GetValue(QLatin1String(kind) + QString::number(i), text);
        OUT_DAILYRECODE row;
        DelimitedTextToObject(text, &row, kSeparator);
        Output.Rows.back() = row;
        Output.Rows.emplace_back();
    }
}

// Held by a warning (2145), refused by a rule (2150) or waiting for the risk review (2200).
bool IsRiskCode(int Code)
{
    return Code == 2145 || Code == 2150 || Code == 2200;
}

}  // namespace

// The text grows in a local and replaces text_ only when it is complete. An exception clears
// text_, so a text from an earlier build cannot be taken for the present one.
bool TInInstrDirect::BuildPackage()
{
    try {
        // The head's tag text is already a package's text: its items, in order.
        QString text;
        ObjectToTagText(Head, text);
        AddList(text, QStringLiteral("stock"), Stocks);
        AddList(text, QStringLiteral("bond"), Bonds);
        AddList(text, QStringLiteral("deposit"), Deposits);
        AddList(text, QStringLiteral("rateexchange"), RateExchanges);
        AddList(text, QStringLiteral("treatyhg"), TreatyHGs);
        AddList(text, QStringLiteral("futurepluscof"), FuturePlusCofs);
        text_ = std::move(text);
        return true;
    } catch (const std::exception&) {
        text_.clear();
        return false;
    }
}

// Builds anew on each call, so changes to the records since the last call are included. An empty
// text means that the build failed.
QString TInInstrDirect::GetPackageText()
{
    return BuildPackage() ? text_ : QString();
}

bool TInBatchInstrDirect::BuildPackage()
{
    try {
        QString header;
        ObjectToTagText(&Header, header);
        // Items appended in order: a long batch must not search its own items per instruction.
        QString text = header;
        // The item number is the position in Instructions: the first one goes out as
        // "<Instruction0>...</Instruction0>" with its whole package text inside.
        for (std::size_t i = 0; i < Instructions.size(); ++i) {
            const QString name = QStringLiteral("Instruction") + QString::number(i);
            text += QLatin1Char('<');
            text += name;
            text += QLatin1Char('>');
            text += Instructions[i]->GetPackageText();
            text += QLatin1String("</");
            text += name;
            text += QLatin1Char('>');
        }
        text_ = std::move(text);
        return true;
    } catch (const std::exception&) {
        text_.clear();
        return false;
    }
}

QString TInBatchInstrDirect::GetPackageText()
{
    return BuildPackage() ? text_ : QString();
}

// The totals have to be read first, because their counts say how many numbered items to fetch.
// Counts of 2, 1 and 0 read succes0, succes1 and warn0, leaving Rows with those three and the
// blank spare.
void ParseBatchDirectTagText(const QString& ReplyText, TBatchOutputDirect& Output)
{
    TagTextToObject(ReplyText, &Output.Totals);
    const TkwPackage package = TkwPackage::CreateFromText(ReplyText);
    Output.Rows.assign(1, OUT_DAILYRECODE());
    ReadRows(package, "succes", Output.Totals.l_succes_count, Output);
    ReadRows(package, "warn", Output.Totals.l_warn_count, Output);
    ReadRows(package, "failed", Output.Totals.l_failed_count, Output);
}

// Start is the number of rows that must exist before reading, the last of them being the blank to
// fill. It has to be at least 1 unless Rows already has an element, since back() needs one. The
// answer is the new size, which the caller hands in as the next Start.
int ReadDailyRecodeRows(const QByteArray& Raw, int Start, TBatchOutputDirect& Output)
{
    if (Output.Rows.size() < std::size_t(Start))
        Output.Rows.resize(std::size_t(Start));
    // A group without rows leaves the spare in place for the next group.
    if (Raw.isEmpty())
        return int(Output.Rows.size());
    TBiz2Unpacker in;
    in.Open(Raw.constData(), Raw.size());
    for (in.First(); !in.IsEOF(); in.Next()) {
        ReadRowToObject(&in, &Output.Rows.back());
        Output.Rows.emplace_back();
    }
    return int(Output.Rows.size());
}

void ParseBatchDirectResult(const char* Reply, int Length, TBatchOutputDirect& Output)
{
    TBiz2Unpacker in;
    in.Open(Reply, Length);
    ParseBatchDirectResult(in, Output);
}

// Each row of the reply overwrites the totals, so those of the last row remain, while the result
// rows of all of them add up.
void ParseBatchDirectResult(TBiz2Unpacker& in, TBatchOutputDirect& Output)
{
    Output.Rows.assign(1, OUT_DAILYRECODE());
    for (in.First(); !in.IsEOF(); in.Next()) {
        OUT_BATCH_PACKED packed;
        ReadRowToObject(&in, &packed);
        OUT_BATCH_DAILYDIRECT& t = Output.Totals;
        t.ErrCode = packed.errcode;
        t.ErrMsg = packed.errmsg.trimmed();
        t.l_succes_count = packed.l_succes_count;
        t.l_warn_count = packed.l_warn_count;
        t.l_failed_count = packed.l_failed_count;
        t.c_risk_interaction = packed.c_risk_interaction.trimmed();
        t.c_need_flow_approve = packed.c_need_flow_approve.trimmed();
        t.c_need_risk_approve = packed.c_need_risk_approve.trimmed();
        // Starts at 1, the blank set above. Two successes, one warning and no failure move it to
        // 3, then 4, and leave it at 4.
        int at = int(Output.Rows.size());
        for (const QByteArray* rows : {&packed.Succeses, &packed.Warns, &packed.Fails})
            at = ReadDailyRecodeRows(*rows, at, Output);
    }
}

// Adding through here keeps the header's count equal to the number of cancels.
void TInBatchInstrCancel::Add(const IN_DAILYCANCEL& Cancel)
{
    Cancels.push_back(Cancel);
    Header.l_instr_count = int(Cancels.size());
}

void TInBatchInstrCancel::Pack(TBiz2Packer& Packer) const
{
    Packer.BeginPack();
    PackObjectRows<IN_DAILYCANCEL>(&Packer, Cancels, 12);
    Packer.EndPack();
}

// Adds one answer for the instruction named in Risk. The header takes its type and warning mode
// from Batch each time, so after several calls those of the last batch stand.
bool TInBatchInstrInteraction::AddInstruction(const TInBatchInstrDirect& Batch, const orders::IN_RISK& Risk,
                                              const QString& Source, bool Second)
{
    IN_INSTR_INTERACTION row;
    row.l_daily_instruction_no = Risk.l_daily_instruction_no;
    row.l_index_daily_modify = Risk.l_index_daily_modify;
    row.c_interaction_type = Second ? QStringLiteral("2") : QStringLiteral("1");
    row.c_source = Source;
    Rows.push_back(row);
    Header.l_instr_count = int(Rows.size());
    Header.c_batch_type = Batch.Header.c_batch_type;
    Header.c_warningrisk_mode = Batch.Header.c_warningrisk_mode;
    return true;
}

QString TInBatchInstrInteraction::GetPackageText() const
{
    QString text;
    ObjectToTagText(&Header, text);
    // These point into Rows, which must not change until AddList has read them.
    std::vector<const TInterfaceRecord*> rows;
    for (const IN_INSTR_INTERACTION& r : Rows)
        rows.push_back(&r);
    AddList(text, QStringLiteral("instr"), rows);
    return text;
}

void TShowInsRisk::LoadRiskMessage(const TInBatchInstrDirect& Batch, const TBatchOutputDirect& Output,
                                   const QString& ReplyText, const QString& PreFlag)
{
    try {
        // The message and the mode are set before the records are built, so an exception in the
        // last step leaves both in place.
        TkwPackage::CreateFromText(ReplyText).GetValue(u"InsRiskMsg", RiskMessage);
        Mode = Output.Totals.c_risk_interaction;
        BuildRiskRecords(Batch, Output, PreFlag);
    } catch (const std::exception&) {
        // The issue goes on with what was read: the risk rows only inform the issuer.
    }
}

// Brings both reply forms to one layout: blocks inst1, inst2 and so on, their number in instcount,
// then the error code and text.
void TShowInsRisk::LoadBatchRiskMessages(const TInBatchInstrDirect& Batch, const TBatchOutputDirect& Output,
                                         const QString& ReplyText, const QString& PreFlag)
{
    try {
        const TkwPackage reply = TkwPackage::CreateFromText(ReplyText);
        const QString none = QStringLiteral("<RiskCount>0</RiskCount><RiskSendMessage>0</RiskSendMessage>");
        QString gathered;
        int blocks = 0;
        auto wrap = [&](const QString& block) {
            // Counts up before use, so the first block is inst1.
            const QString n = QString::number(++blocks);
            gathered += QStringLiteral("<inst") + n + QLatin1Char('>') + block + QStringLiteral("</inst") + n +
                        QLatin1Char('>');
        };
        QString interaction;
        reply.GetValue(u"c_risk_interaction", interaction);
        if (interaction != QLatin1String("2")) {
            // Rows must have at least one element here, which both ways of parsing a batch reply
            // provide.
            const OUT_DAILYRECODE& first = Output.Rows.front();
            // Only a reply that gave an instruction number or stopped on a risk code has a block;
            // otherwise the count stays 0.
            if (first.l_daily_instruction_no != 0 || first.l_instruction_no != 0 || IsRiskCode(first.l_service_code)) {
                QString message;
                reply.GetValue(u"InsRiskMsg", message);
                if (message.isEmpty()) {
                    message = none;
                } else {
                    // Everything from the error code on is cut off, because code and text are
                    // added once more behind the blocks. A message without that tag gives an empty
                    // block.
                    const qsizetype at = message.indexOf(QLatin1String("<ErrCode>"));
                    message = at < 0 ? QString() : message.left(at);
                }
                wrap(message);
            }
        } else {
            const qsizetype open = ReplyText.indexOf(QLatin1String("<instcount>"));
            const qsizetype close = ReplyText.indexOf(QLatin1String("</instcount>"), open);
            // The 11 is the length of "<instcount>", so "<instcount>3</instcount>" gives 3. A
            // missing tag or a text that is no number gives 0 and no blocks.
            const int count = open < 0 || close < 0 ? 0 : ReplyText.mid(open + 11, close - open - 11).trimmed().toInt();
            for (int i = 1; i <= count; ++i) {
                QString block;
                reply.GetValue(QString(QStringLiteral("inst") + QString::number(i)), block);
                // An empty block is replaced, not skipped, so the numbers stay in step with those
                // of the reply: inst2 remains inst2 even when inst1 was empty.
                wrap(block.isEmpty() ? none : block);
            }
        }
        QString code, message;
        reply.GetValue(u"ErrCode", code);
        reply.GetValue(u"ErrMsg", message);
        RiskMessage = gathered + QStringLiteral("<instcount>") + QString::number(blocks) + QStringLiteral("</instcount>") +
                      QStringLiteral("<ErrCode>") + code + QStringLiteral("</ErrCode><ErrMsg>") + message +
                      QStringLiteral("</ErrMsg>");
        // Follows the number of blocks gathered, not the interaction in the reply: a reply of "2"
        // with a single block still gets mode "1".
        Mode = blocks < 2 ? QStringLiteral("1") : QStringLiteral("2");
        BuildRiskRecords(Batch, Output, PreFlag);
    } catch (const std::exception&) {
        // As above: what was gathered stays.
    }
}

// Appends to Rows without clearing it, so a second call on the same object adds to the records of
// the first.
void TShowInsRisk::BuildRiskRecords(const TInBatchInstrDirect& Batch, const TBatchOutputDirect& Output,
                                    const QString& PreFlag)
{
    for (const auto& instruction : Batch.Instructions) {
        const IN_DIRECT& head = *instruction->Head;
        const OUT_DAILYRECODE* row = nullptr;
        // The first result row with the same temporary number wins; an instruction without one
        // gets no risk record.
        for (const OUT_DAILYRECODE& r : Output.Rows)
            if (r.l_temp_no == head.l_temp_no) {
                row = &r;
                break;
            }
        if (!row)
            continue;
        // Without an instruction number and without a risk code there is nothing the issuer could
        // answer for.
        if (row->l_daily_instruction_no == 0 && row->l_instruction_no == 0 && !IsRiskCode(row->l_service_code))
            continue;
        for (const TInterfaceRecord* record : instruction->Stocks) {
            // The cast is unchecked, so Stocks may hold nothing but IN_DAILYSTOCK records.
            const auto* line = static_cast<const IN_DAILYSTOCK*>(record);
            orders::IN_RISK r;
            r.c_preinstruction_flag = PreFlag;
            r.c_risk_type = QStringLiteral("2");
            r.l_temp_no = head.l_temp_no;
            r.l_fund_id = row->l_fund_id;
            r.l_daily_instruction_no = row->l_daily_instruction_no;
            r.l_index_daily_modify = row->l_index_daily_modify;
            r.l_basecombi_id = row->l_combi_id;
            r.vc_inter_code = line->vc_inter_code;
            r.c_entrust_direction = line->c_entrust_direction;
            Rows.push_back(r);
            // A business class containing "f" gets one record, from its first stock line; other
            // classes get one for each line.
            if (head.c_busin_class.contains(QLatin1Char('f')))
                break;
        }
    }
}

}  // namespace instructions
