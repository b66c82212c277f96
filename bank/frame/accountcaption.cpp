#include "bank/frame/accountcaption.h"

#include "framework/ui/business/k5public.h"

namespace bank {

QString WithAccountCaption(const QString& Text)
{
    if (!Text.contains(QLatin1String("@JJ@")))
        return Text;
    return QString(Text).replace(QLatin1String("@JJ@"), GetAccountCaption());
}

}  // namespace bank
