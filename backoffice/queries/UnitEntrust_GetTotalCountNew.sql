-- How many entrusts the entrust query window's conditions hold (entrust_count).
select count(*) entrust_count from ({@_UnitEntrustRows}) tent
