#pragma once
// The stores the business libraries keep for the logged-in operator: the entrust and deal
// stores, the unit positions, the futures holdings. They hold that operator's subscriptions,
// so a user switch frees them with the last operator's session and lets the next one's make
// them again, as his login would.

// Calls EXPORT of every store library already mapped that has it; returns how many did.
int CallStoreExport(const char* Export);

// Before the last operator's link ends: his stores go, their subscriptions with them.
void FreeDeskStores();
// After the next operator's start: what a store library's load makes, made for him.
void RenewDeskStores();
