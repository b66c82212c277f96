-- The members of the caller's company's groups with the counterparty's full name.
select * from (
  select d.l_group_id, d.l_rival_id, r.vc_name, r.vc_all_name
    from ttraderivalgroupdetail d join ttraderival r on r.l_rival_id = d.l_rival_id
   where r.l_company_no = :l_company_no) m
 where 1=1 {conditions} {ordList:fields|order by l_group_id, l_rival_id}
