-- How many futures entrusts the futures entrust query window's conditions hold.
select count(*) entrust_count from ({@_FtrUnitEntRows}) tent
