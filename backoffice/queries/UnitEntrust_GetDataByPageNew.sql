-- One page of the entrust query window: the operator's entrusts of today (the connection's own),
-- the window's conditions, its order on the alias tent as ordList and the page as rn..rownum;
-- the names only for the rows of the page.
select tent.* {@_UnitEntrustNames} from (
  select row_number() over ({ordList:fields| order by tent.l_batch_serial_no desc, tent.l_entrust_serial_no desc}) rn, tent.*
    from ({@_UnitEntrustRows}) tent) tent
 where rn >= {rn:int|1} and rn <= {rownum:int|100}
 order by rn
