-- One page of the real-deal window: the operator's deals (the connection's own; a request
-- naming another is refused), the window's conditions on the alias trd, its account, unit and
-- trader lists as CondList, the order as ordList and the page as rn..rownum; the names only
-- for the rows of the page.
select trd.* {@_RealDealNames} from (
  select row_number() over ({ordList:fields| order by trd.l_realdeal_serial_no desc}) rn, trd.*
    from ({@_RealDealRows}) trd
   where sf_check_caller(:l_operator_no, :caller_operator_no) = 1 and trd.l_operator_no = :l_operator_no
         {conditions} {CondList:filter}) trd
 where rn >= {rn:int|1} and rn <= {rownum:int|100}
 order by rn
