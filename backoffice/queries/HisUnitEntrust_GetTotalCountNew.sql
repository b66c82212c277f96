-- Read through the history gate, which puts thisentrusts in place of tentrusts.
@alias UnitEntrust_GetTotalCountNew
