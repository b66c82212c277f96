-- The summed columns of the position pane's queries by account or product (included by
-- them, never asked for by name); the kind's own keys come before them.
l_date, vc_inter_code, c_market_no, max(vc_report_code) vc_report_code, c_invest_type, c_position_flag,
max(c_position_direction) c_position_direction, c_stock_type, c_asset_class, max(vc_mixed_type) vc_mixed_type,
sum(l_current_amount) l_current_amount, sum(l_usable_amount) l_usable_amount, sum(l_frozen_amount) l_frozen_amount,
sum(l_unfrozen_amount) l_unfrozen_amount, sum(l_buy_amount) l_buy_amount, sum(l_sale_amount) l_sale_amount,
sum(en_buy_balance) en_buy_balance, sum(en_sale_balance) en_sale_balance, sum(en_buy_fee) en_buy_fee,
sum(en_sale_fee) en_sale_fee, sum(en_untransfered_invest) en_untransfered_invest, sum(en_current_cost) en_current_cost,
sum(en_accumulate_Profit) en_accumulate_Profit, sum(en_interest_invest) en_interest_invest,
sum(en_today_profit) en_today_profit, sum(en_interest_gain) en_interest_gain,
sum(l_uncirculated_amount) l_uncirculated_amount, sum(l_dividend_right_amount) l_dividend_right_amount,
sum(l_total_shareout) l_total_shareout, sum(EN_DSYK) EN_DSYK, sum(EN_DTBZJ) EN_DTBZJ, sum(EN_JTBZJ) EN_JTBZJ,
max(en_last_price) en_last_price, max(en_face_price) en_face_price, max(en_pre_bond_interest) en_pre_bond_interest,
sum(en_bond_interest) en_bond_interest, max(l_begincal_date) l_begincal_date, max(L_END_DATE) L_END_DATE,
max(EN_PAY_INTEVAL) EN_PAY_INTEVAL, max(EN_YEAR_RATE) EN_YEAR_RATE, max(c_outer_appraise) c_outer_appraise,
max(VC_BUSINESS_TYPE) VC_BUSINESS_TYPE, max(EN_DIVIDEND_PRICE) EN_DIVIDEND_PRICE, max(en_stock_rate) en_stock_rate,
max(L_EX_DATE) L_EX_DATE, 0 en_asset_value
