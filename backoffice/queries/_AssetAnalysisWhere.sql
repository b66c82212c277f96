-- The security's industry, sector and user-dimension memberships (one node each, so that a
-- security filed in several trees of a kind is still one row), the caller's query right on the
-- unit and the window's picks.
  left join (select min(ts.l_serial_id) l_serial_id, ts.vc_inter_code from ttradestock ts, ttradetypes tt
              where tt.l_serial_id = ts.l_serial_id and tt.c_trade_type = '1' group by ts.vc_inter_code) t7 on t7.vc_inter_code = t6.vc_inter_code
  left join (select min(ts.l_serial_id) l_serial_id, ts.vc_inter_code from ttradestock ts, ttradetypes tt
              where tt.l_serial_id = ts.l_serial_id and tt.c_trade_type = '4' group by ts.vc_inter_code) t8 on t8.vc_inter_code = t6.vc_inter_code
  left join (select min(ts.l_serial_id) l_serial_id, ts.vc_inter_code from ttradestock ts, ttradetypes tt
              where tt.l_serial_id = ts.l_serial_id and tt.l_dimserial_id = :l_dimserial_id
              group by ts.vc_inter_code)
         t16 on t16.vc_inter_code = t6.vc_inter_code
  join toperator t12 on t12.l_operator_no = :caller_operator_no
  join tcompanyinfo t13 on t13.l_company_no = t12.l_company_no and t13.l_company_no <> 0
  join topfundright t14 on t14.l_operator_no = t12.l_operator_no and t14.c_layer = '2' and instr(t14.vc_rights, '1') > 0
                       and t14.l_asset_id = t4.l_asset_id and t14.l_fund_id = t4.l_fund_id
 where (:vc_funds_id is null or :vc_funds_id = '' or instr(',' || :vc_funds_id || ',', ',' || t4.l_fund_id || ',') > 0)
   and (:vc_groups_id is null or :vc_groups_id = ''
        or instr(',' || :vc_groups_id || ',', ',' || t2.l_group_id || ',') > 0)
   and (:vc_assets_id is null or :vc_assets_id = ''
        or instr(',' || :vc_assets_id || ',', ',' || t4.l_asset_id || ',') > 0)
   and (t11.c_market_no in ('1', '2', 'H', '3', '4', '7', '9', '5', '6') or t11.c_market_no is null)
 order by t4.l_fund_id, t4.l_asset_id, t4.l_combi_id
