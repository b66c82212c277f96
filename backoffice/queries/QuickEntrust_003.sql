-- The accounts of the caller's quick-trade schemas, in schema and tree order, with the names
-- the desk logs and what it drops a unit for: c_asset_status of the unit ("1" normal, "2"
-- frozen, "3" cancelled, else abnormal) and c_trade_right "1" while the caller may still trade
-- it (right "2" on the unit). The desk adds "l_operator_no=" and "c_rapid_type='1'".
select * from (
  select a.l_rapid_id, a.l_fund_id, a.l_asset_id, c.c_rapid_type, c.l_operator_no,
         nvl(f.vc_fund_name, ' ') vc_fund_name, nvl(u.vc_asset_name, ' ') vc_asset_name,
         nvl(u.c_status, '3') c_asset_status,
         case when exists (select 1 from topfundright r
                            where r.l_operator_no = :caller_operator_no and r.c_layer = '2' and r.l_fund_id = a.l_fund_id
                              and r.l_asset_id = a.l_asset_id and instr(r.vc_rights, '2') > 0)
              then '1' else '0' end c_trade_right
    from trapidtradeaccount a
    join trapidtradeconf c on c.l_rapid_id = a.l_rapid_id and c.l_operator_no = :caller_operator_no
    left join tfundinfo f on f.l_fund_id = a.l_fund_id
    left join tasset u on u.l_asset_id = a.l_asset_id)
 where 1 = 1 {conditions}
 order by l_rapid_id, l_fund_id, l_asset_id
