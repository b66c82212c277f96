-- How many futures deals the futures deal query window's conditions hold.
select count(*) realdeal_count {@_FtrUnitRealDealRows}
