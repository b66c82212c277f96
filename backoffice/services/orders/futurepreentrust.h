#pragma once
// The futures desk's batch pre-entrusts: "svc_fut_preentr" keeps them, a pass releases them.

class BackOffice;

// One pass at date and time (yyyymmdd, hhmmss): every running batch of that day places the
// orders whose time has come. The number of entrusts placed.
int RunPreEntrustPass(BackOffice& office, int date, int time);
