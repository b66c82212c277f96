-- How many deals the real-deal window's conditions hold.
select count(*) realdeal_count from ({@_RealDealRows}) trd
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1 and trd.l_operator_no = :l_operator_no
       {conditions} {CondList:filter}
