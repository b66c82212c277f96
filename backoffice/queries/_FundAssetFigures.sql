-- The figures of the asset query over summed day rows x (included as the select list). Ours,
-- as the development office keeps no shares or valuations: a unit starts its period with one
-- share per yuan of its beginning cash, so
--   en_share  = en_begin_cash,        en_nav = en_net_asset / en_share,
--   en_bqsyl  = (en_nav - 1) * 100    (the period's return in percent),
--   en_value_per_totalvalue = en_value / en_net_asset * 100, en_total_value = en_net_asset;
-- no accrued bond interest, frozen deposits or risk ratio; the enable deposit is the cash.
-- The trading side's availability and the full-price value are the client's.
x.*, x.en_net_asset en_total_value,
  case when x.en_net_asset <> 0 then round(x.en_value / x.en_net_asset * 100, 4) else 0 end en_value_per_totalvalue,
  x.en_begin_cash en_share,
  case when x.en_begin_cash <> 0 then round(x.en_net_asset / x.en_begin_cash, 6) else 0 end en_nav,
  case when x.en_begin_cash <> 0 then round((x.en_net_asset - x.en_begin_cash) / x.en_begin_cash * 100, 4) else 0 end en_bqsyl,
  0 en_bond_interest, 0 en_risk_ratio, 0 en_disable_deposit, x.en_current_cash en_enable_deposit,
  x.en_net_asset en_dyn_asset_value, 0 en_t0_enable, 0 en_t1_enable, 0 en_value_NetPrice,
  0 en_value_NetPrice_per_assetvalue, '1' do_show, '' vc_asset_name, '' vc_currency_name,
  nvl((select g.vc_group_name from taccountgroup g where g.l_group_id = x.l_group_id), '') vc_group_name
