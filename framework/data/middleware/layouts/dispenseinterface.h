#pragma once
// "svc_insdispense": one instruction (or bank inquiry) handed to a trader or refused, by the
// dispense desk or the automatic pass. Every value travels as text; the request's fields go in
// the order below, with their own widths. The reply is one row "ErrCode", "ErrMsg".

#include "framework/data/middleware/interfacepublic.h"

#include <QString>

#include <array>

namespace instructions {

class RDispenseInfo : public TInterfaceRecord {
public:
    QString c_dispense_type;    // "1" instruction, "2" bank inquiry
    QString c_dispense_status;  // "2" dispense, "3" refuse
    QString l_daily_instruction_no;
    QString l_index_daily_modify;
    QString l_operator_no;        // the trader; "-1" on a refusal, "-3" for the back office to choose
    QString l_dispense_operator;  // the dispatcher; "-1" for the automatic pass
    QString vc_dispense_refuse_reason;
    // The desk's own, for its hints; not sent.
    QString vc_inter_code;
    QString c_instruction_type;
    QString c_dispense_mode;  // "1" by hand, "3" automatic
    QString c_value;
    KW_RECORD(RDispenseInfo, KW_PROP(c_dispense_type), KW_PROP(c_dispense_status), KW_PROP(l_daily_instruction_no),
              KW_PROP(l_index_daily_modify), KW_PROP(l_operator_no), KW_PROP(l_dispense_operator),
              KW_PROP(vc_dispense_refuse_reason), KW_PROP(vc_inter_code), KW_PROP(c_instruction_type),
              KW_PROP(c_dispense_mode), KW_PROP(c_value))
};

inline const QString kInsDispenseService = QStringLiteral("svc_insdispense");
inline constexpr int kInsDispenseTimeOut = 3600000;
inline constexpr std::array<TOrderedField, 9> kInsDispenseFields{{
    {"c_dispense_type", 'S', 1},
    {"c_dispense_status", 'S', 1},
    {"l_daily_instruction_no", 'I', 0},
    {"l_index_daily_modify", 'I', 0},
    {"l_operator_no", 'I', 0},
    {"l_dispense_operator", 'I', 0},
    {"vc_dispense_refuse_reason", 'S', 256},
    {"c_dispense_mode", 'S', 1},
    {"c_value", 'S', 1},
}};

}  // namespace instructions
