-- The futures positions of the caller's units (right "2" on the unit) for the futures quick-trade
-- desk's tiles: long ("1") and short ("2") rows with the contract multiple. The desk adds
-- "l_asset_id in (...)" and "vc_inter_code in (...)" as plain conditions, or "1=2" with neither.
select * from (
  select u.l_asset_id, u.vc_inter_code, u.l_current_amount, u.c_position_flag, u.c_market_no, u.en_current_cost,
         cast(nvl(f.en_multiple, 1) as integer) l_multiple
    from tunitstock u
    left join tfuturesinfo f on f.vc_inter_code = u.vc_inter_code
   where u.l_date = to_number(to_char(sysdate, 'yyyymmdd')) and u.c_position_flag in ('1', '2')
     and exists (select 1 from topfundright r
                  where r.l_operator_no = :caller_operator_no and r.c_layer = '2' and r.l_fund_id = u.l_fund_id
                    and r.l_asset_id = u.l_asset_id and instr(r.vc_rights, '2') > 0))
 where 1 = 1 {conditions}
 order by l_asset_id, vc_inter_code, c_position_flag
