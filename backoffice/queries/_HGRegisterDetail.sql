-- The deals behind an exchange repo register row (included by the detail queries): the
-- including query gives the table as a.
select a.l_hg_date, a.l_redeem_lawdate, a.l_redeem_liquidate, a.l_settle_date, a.l_redeal_date, a.l_settle_speed,
       a.l_fund_id, a.vc_stockholder_id, a.vc_inter_code, a.l_deal_amount, a.en_deal_price, a.l_asset_id, a.en_net_zj,
       a.en_ret_zj, a.en_profit, a.l_operator_no, a.c_entrust_direction, a.c_market_no
