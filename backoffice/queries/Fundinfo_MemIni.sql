-- The accounts an operator holds a right on, as the entry forms list them when the cache has
-- none (condition l_operator_no=<operator>).
select * from (select f.l_fund_id, f.vc_fund_name, f.c_fund_status, r.vc_rights, f.vc_permit_market,
  '' vc_futures_invest_type, r.l_operator_no
  from tfundinfo f, topfundright r where r.l_fund_id = f.l_fund_id and r.c_layer = '1') t
 where 1=1 {conditions} {ordList|order by l_fund_id}
