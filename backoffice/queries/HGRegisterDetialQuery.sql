-- The deals of one of the caller's exchange repos (l_hg_date, l_serial_no).
{@_HGRegisterDetail}
  from thgregisterdetail a
 where a.l_operator_no = :caller_operator_no and a.l_hg_date = :l_hg_date and a.l_serial_no = :l_serial_no
 order by a.l_deal_no
