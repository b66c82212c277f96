#pragma once
// The control set of every entry form; each control has its own header, this one holds them all.

#include "framework/ui/controls/bcsearchcodeedit.h"
#include "framework/ui/controls/bcwincontrol.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwctrlform.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/controls/kwentry.h"
#include "framework/ui/controls/kwlistbox.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/controls/kwradiobutton.h"
#include "framework/ui/controls/kwstatictext.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/controls/kwupdown.h"
