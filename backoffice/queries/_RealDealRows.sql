-- The deal rows the real-deal window's queries share (included by them, never asked for by
-- name), as alias trd: one row per deal with the deal price as both extremes and as the
-- average, and the window's own columns empty. The history gate reads thisrealdeal in place
-- of trealdeal. The names come after the row window (_RealDealNames).
select d.l_deal_no l_realdeal_serial_no, d.l_entrust_serial_no, d.l_deal_date l_date, d.l_deal_time l_business_time,
       d.l_daily_instruction_no, d.l_index_daily_modify, d.vc_inter_code, d.l_fund_id, d.l_asset_id,
       d.c_entrust_direction, d.l_operator_no, d.en_deal_amount l_deal_amount, d.en_deal_price en_avg_dealprice,
       d.en_deal_amount * d.en_deal_price en_deal_balance, d.en_deal_price min_deal_price,
       d.en_deal_price max_deal_price, d.l_entrust_amount, d.en_fee_yj, d.en_fee_yh, d.en_fee_gh, d.en_fee_jy,
       d.en_fee_js, d.en_fee_zg, d.en_fee_js2, d.en_fee_jg, d.en_fee_qt, d.en_fee_total,
       0 en_market_deal_balance, 0 b_insert, 2 l_layer_num, ' ' vc_layer_caption, '' vc_fund_name, '' vc_asset_name,
       0 en_clear_balance, 0 en_cost_price, 0 en_clear_balance_net, 0 en_clear_balance_full, '' c_net_price,
       0 en_realdeal_bond_interest, 0 en_bond_interest
  from trealdeal d
