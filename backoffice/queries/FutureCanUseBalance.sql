-- The futures margin balance of a unit in a currency, its cash of the latest day, for an
-- operator with a right on the unit or its account.
select coalesce(sum(d.en_current_cash), 0) en_futures_balance
  from tassetday d
 where d.l_asset_id = :l_asset_id and d.vc_currency_no = :vc_currency_no
   and d.l_date = (select max(x.l_date) from tassetday x where x.l_asset_id = d.l_asset_id)
   and exists (select 1 from topfundright r
                where r.l_operator_no = :caller_operator_no and instr(r.vc_rights, '1') > 0
                  and ((r.c_layer in ('2', '3') and r.l_asset_id = d.l_asset_id)
                       or (r.c_layer = '1' and r.l_fund_id = d.l_fund_id)))
 group by d.l_asset_id
