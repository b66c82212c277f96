-- The traders of the caller's company's counterparties.
select t.l_rival_id, t.vc_trader_id, t.vc_trader_name, t.vc_phone, t.vc_fax, t.vc_email, t.vc_msn, t.vc_address,
       t.vc_postcode
  from trivaltrader t
 where t.l_rival_id in (select r.l_rival_id from ttraderival r where r.l_company_no = :l_company_no) {conditions}
 {ordList:fields|order by t.l_rival_id, t.vc_trader_id}
