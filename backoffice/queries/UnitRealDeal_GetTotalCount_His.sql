-- Read through the history gate, which puts thisrealdeal in place of trealdeal.
@alias UnitRealDeal_GetTotalCount_Cur
