-- Every deal the real-deal window's conditions hold, in the order of its summary dimension.
select trd.* {@_RealDealNames} from ({@_RealDealRows}) trd
 where sf_check_caller(:l_operator_no, :caller_operator_no) = 1 and trd.l_operator_no = :l_operator_no
       {conditions} {CondList:filter}
 {ordList:fields| order by trd.l_realdeal_serial_no desc}
