#pragma once
// Frame parameters of tarninterface.dll: a table read once per process (GetFrameCfg gives
// a packed record set of l_param_id, vc_param_value). Identifier 1001 is the session-check
// interval in seconds (default "60").

#include <QString>

// Default when the library or the parameter is missing; raises KwError when the library is
// there but cannot be loaded or lacks GetFrameCfg.
QString GetFrameParam(int Id, const QString& Default);
// Forgets the table (tests).
void ResetFrameParams();
